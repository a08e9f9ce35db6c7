#pragma once

#include <QStringList>

namespace framework {

// The SQL convention of the statements behind consultation grids: the statement is a list of lines,
// and its ordering part starts at the line that holds orderByMarker and runs to the end.
inline constexpr char16_t whereMarker[] = u"/* Clausula WHERE */";
inline constexpr char16_t orderByMarker[] = u"/* Clausula ORDER BY */";

// A name as a double-quoted SQL identifier, inner double quotes doubled.
QString quotedIdentifier(const QString &name);

// Orders the statement by one field, ascending: the ordering part (from the last marker line on) is
// replaced; a statement without one gets the WHERE marker line first. Ends with the marker line and
// "ORDER BY" followed by the quoted field name.
void orderStatementBy(QStringList &lines, const QString &fieldName);

} // namespace framework
