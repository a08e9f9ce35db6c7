#pragma once

// Lays a design out over its rows, once, into pages.

#include "Page.h"

#include <QDate>
#include <functional>

namespace report {

class Cursor;
class TextMetrics;

struct LayoutEvents
{
    std::function<void()> beforeReport;
    // Before a band is laid out (its elements may still be changed); not for a repeated group header.
    std::function<void(const Band &band)> beforeBand;
    // After each page is complete; `document` holds the pages so far and goes on growing.
    std::function<void(const Document &document)> pageDone;
};

// Prints the page header on every page, then for each row the group footers of the groups that end
// and the headers of those that start (outermost first), the detail, and after the last row the
// remaining footers and the summary; the page footer closes every page. A band that does not fit goes
// to the next page whole; there the headers of the groups that go on are repeated as they were last
// laid out (same texts, no events). No rows: one page with the headers, the summary and the footers.
// The work is reported band by band (db::reportWork), so a watcher can show it and stop it: the cancel
// error then ends the layout.
Document layoutReport(
    const Design &design, Cursor &cursor, TextMetrics &metrics, const LayoutEvents &events = {}, QDate today = {});

} // namespace report
