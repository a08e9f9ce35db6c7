#pragma once

#include <QString>

// The spreadsheet export of a query's rows, without any window: what the report windows' export
// and the command-line export share.

namespace db {
class Query;
}
namespace sheet {
class Workbook;
class Worksheet;
} // namespace sheet

namespace framework {

// Row 0: each field's display name, in field order (all fields, shown or not); from row 1 one row
// per query row, from the first to the end, by the field's type: a float, an integer, a date-time
// (date or date and time), or the display text for any other type. A null number is written as 0,
// a null date as the zero date-time, a null text as empty text. Leaves the query after its last row.
void writeQueryRows(db::Query &query, sheet::Worksheet &sheet);

// The workbook part of the export, kept between exports of one window: clears worksheet 0, takes
// the file name, appends one empty worksheet, names worksheet 0 "Relatório", writes the rows into
// it and saves (replacing any file there). Throws on any failure (the file is then left as it was).
void exportQueryToWorkbook(db::Query &query, sheet::Workbook &workbook, const QString &fileName);

} // namespace framework
