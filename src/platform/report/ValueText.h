#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace report {

// The text a data field prints: numbers through their display format (plain shortest text without
// one), dates through theirs; a date without a format prints its day only, in the short date format,
// even when it carries a time of day (a date column is read for its day, and the cells are narrow).
// Null prints nothing; other values print as text. Separators and the short date format come from
// the run time's format settings.
QString valueText(const QVariant &value, const QString &displayFormat);

// valueText() remembered for numbers and dates, which a report prints over and over (the same few
// dates, weights and codes on every page). Holds for one layout: the format settings do not change
// while a report is laid out. Bounded, so that a report of unique values does not grow it for ever.
class ValueTexts
{
public:
    QString text(const QVariant &value, const QString &displayFormat);

private:
    struct Key
    {
        int type = 0; // 1: a number (as valueText reads it, a double), 2: a date
        quint64 bits = 0;
        QString format;
        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &key, size_t seed = 0) noexcept { return qHashMulti(seed, key.type, key.bits); }
    };
    QHash<Key, QString> m_texts;
};

} // namespace report
