#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Field;
}

namespace framework {

// A date as the user types one under the short date format: day/month/year (one or two digits for
// day and month, two or four for the year, two-digit years meaning 1950-2049; a missing year is
// the current one), optionally followed by hh:nn or hh:nn:ss. nullopt when it is no valid date.
std::optional<QDateTime> readDate(const QString &text);

// The value the automation export writes for a field, judged by the field's text as the locale
// reads it: its float value when the text reads as a number, else its date-time when it reads as
// a date, else the text itself (empty for null).
QVariant automationCellValue(const db::Field &field);

} // namespace framework
