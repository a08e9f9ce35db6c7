#pragma once

#include "DbExport.h"

#include <QDateTime>
#include <QHash>
#include <QString>

namespace db {

// The local date-times of one result, each distinct moment made once. Making a local QDateTime
// asks the C library for the offset, and without TZ set glibc stats the zone file on every ask:
// a report's rows repeat a few dozen dates thousands of times.
class DB_EXPORT LocalDateTimes
{
public:
    QDateTime at(int year, int month, int day, int hour, int minute, int second);
    // As the embedded database stores them: "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" or ISO 8601;
    // invalid for any other text.
    QDateTime fromStoredText(const QString &text);

private:
    // A result of nothing but distinct moments must not hold them all twice.
    static constexpr qsizetype kMostRemembered = 4096;

    QHash<quint64, QDateTime> m_byFields;
    QHash<QString, QDateTime> m_byText;
};

} // namespace db
