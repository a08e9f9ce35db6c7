#pragma once

#include <QString>
#include <QVariant>

namespace report {

// The text a data field prints: numbers through their display format (plain shortest text without
// one), dates through theirs; a date without a format prints its day only, in the short date format,
// even when it carries a time of day (a date column is read for its day, and the cells are narrow).
// Null prints nothing; other values print as text. Separators and the short date format come from
// the run time's format settings.
QString valueText(const QVariant &value, const QString &displayFormat);

} // namespace report
