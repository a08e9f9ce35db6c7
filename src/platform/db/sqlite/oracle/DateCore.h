#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace db::sqlite::oracle {

// A date as the database stores it: ISO-8601 text, "YYYY-MM-DD" at midnight, else
// "YYYY-MM-DD HH:MM:SS". Everything here works on bytes, without Qt's date classes, because it
// runs once per row.
struct DateParts
{
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

bool parseIsoDate(const char *text, int length, DateParts &out);
QByteArray canonicalText(const DateParts &date);
// The stored form written into `buffer` (at least 20 bytes); returns its length.
int canonicalText(const DateParts &date, char *buffer);
long long daysFromCivil(int year, int month, int day);
void civilFromDays(long long days, int &year, int &month, int &day);
int daysInMonth(int year, int month);
// Day number plus the fraction of the day, for arithmetic on dates.
double toDayNumber(const DateParts &date);
DateParts fromDayNumber(double dayNumber);

// An Oracle date format model ("DD/MM/YYYY", "DD-MON-RR", ...), compiled once.
class DateFormat
{
public:
    // Throws DatabaseError ORA-01821 for an element it does not know.
    explicit DateFormat(const QString &model);
    QByteArray format(const DateParts &date) const;
    // Writes the usual day/month/year models into `buffer` (at least 16 bytes) without
    // allocating; -1 when the model is not one of them.
    int formatFast(const DateParts &date, char *buffer) const;
    // Returns 0 and fills `out`, or the number of the Oracle error the text provokes.
    int parse(const QByteArray &text, DateParts &out, QString &message) const;
    bool hasTime() const { return m_hasTime; }

    // The elements a model is made of; parsing keeps one reader per kind, in this order.
    enum class Kind {
        Literal,
        Year4,
        RYear4,
        Year2,
        RYear2,
        Month,
        MonAbbrev,
        MonthName,
        Day,
        DayAbbrev,
        DayName,
        Hour24,
        Hour12,
        Minute,
        Second,
        Meridian,
        FillMode
    };

private:
    struct Element
    {
        Kind kind;
        QByteArray literal;
        int letterCase = 0; // 0 upper, 1 capitalised, 2 lower (names)
    };
    std::vector<Element> m_elements;
    bool m_hasTime = false;
    char m_fastSeparator = 0; // set for DD?MM?YYYY and DD?MM?RRRR
};

} // namespace db::sqlite::oracle
