#pragma once

// The twelve-column grid both R206 designs share: headings, detail values and totals.

#include "platform/report/Design.h"

#include <QList>
#include <QStringList>
#include <array>

namespace r206 {

struct GridColumn
{
    double from;
    double width;
};

// Left edge and width of each column, in mm from the left margin.
const std::array<GridColumn, 12> &gridColumns();

constexpr double gridWidth = 197.30;
constexpr double headingsHeight = 7.94;
constexpr double productHeight = 7.14;
constexpr double detailHeight = 5.82;
constexpr double totalsHeight = 10.58;
constexpr double pageFooterHeight = 6.62;

// One column's value: its column, display format and whether it prints bold.
struct GridValue
{
    QString column;
    QString displayFormat;
    bool bold = false;
};

constexpr double footnoteMarkerWidth = 3.3;

// The shipment group header: a framed cell per column holding its heading, in a full-width frame;
// the headings of the marked columns (1-based) keep clear of their footnote markers.
report::Band headingsBand(const QStringList &headings, const QList<int> &markedColumns = {});
// The detail: a framed cell per column with its value, centred, and the small "-" in column 3.
report::Band detailBand(const std::array<GridValue, 12> &values);
// The product heading: a grey full-width box with the label the window fills.
report::Band productBand(const QString &bandName, const QString &labelName);
// The shipment totals, restarting with the shipment group (group 0).
report::Band totalsBand();
// "Página" and the page number at the right, the given line at the left.
report::Band pageFooterBand(const QString &leftText);

} // namespace r206
