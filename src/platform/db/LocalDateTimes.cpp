#include "LocalDateTimes.h"

#include "sqlite/Statement.h"

namespace db {

QDateTime LocalDateTimes::at(int year, int month, int day, int hour, int minute, int second)
{
    // Fields beyond their ranges would share keys: they make an invalid value and are not kept.
    if (year < 0 || year > 0xffff || month < 0 || month > 0xff || day < 0 || day > 0xff || hour < 0 || hour > 0xff
        || minute < 0 || minute > 0xff || second < 0 || second > 0xff)
        return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
    const quint64 key = quint64(year) << 40 | quint64(month) << 32 | quint64(day) << 24 | quint64(hour) << 16
        | quint64(minute) << 8 | quint64(second);
    if (const auto it = m_byFields.constFind(key); it != m_byFields.constEnd())
        return *it;
    const QDateTime made(QDate(year, month, day), QTime(hour, minute, second));
    if (m_byFields.size() >= kMostRemembered)
        m_byFields.clear();
    m_byFields.insert(key, made);
    return made;
}

QDateTime LocalDateTimes::fromStoredText(const QString &text)
{
    if (const auto it = m_byText.constFind(text); it != m_byText.constEnd())
        return *it;
    const QDateTime made = sqlite::parseStoredDate(text);
    if (m_byText.size() >= kMostRemembered)
        m_byText.clear();
    m_byText.insert(text, made);
    return made;
}

} // namespace db
