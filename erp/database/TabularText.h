#pragma once

#include "platform/db/FieldType.h"

#include <QString>
#include <QVariant>

class QTextStream;

namespace db {
class Query;
}

// Query results as plain tab-separated text, the same on every machine (for tools and scripts):
// the field names on the first line, then one line per row.
//  - dates as dd/mm/yyyy, followed by hh:mm:ss only when the value carries a time of day;
//  - numbers with '.' as decimal point, no thousands separators, no exponent, up to 15
//    significant digits, no trailing zeros;
//  - null as empty text;
//  - text as it is, except that a backslash, tab, line feed, carriage return or NUL inside it is
//    written as \\, \t, \n, \r or \0, so every row stays one line of text.
namespace erp {

QString numberText(double value);
QString valueText(const QVariant &value, db::FieldType type);
// Writes the header and every row of an open query, from its first row; leaves the cursor at the end.
void writeTabular(QTextStream &out, db::Query &query);

} // namespace erp
