#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace db::oracle {

// A date as the database stores it: ISO-8601 text, "YYYY-MM-DD" at midnight, else
// "YYYY-MM-DD HH:MM:SS". Everything here works on bytes, without Qt's date classes, because it
// runs once per row.
struct DateParts
{
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// Howard Hinnant's civil calendar algorithms: proleptic Gregorian, day 0 = 1970-01-01.
constexpr long long daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = unsigned((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1);
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468;
}
void civilFromDays(long long days, int &year, int &month, int &day);
// 0 for a month outside 1 to 12.
int daysInMonth(int year, int month);

// The dates the stored form can hold: four-digit years from 1 to 9999, a narrower range than
// Oracle's (4712 BC to 9999). A result outside it is Oracle's ORA-01841, never a wrapped date.
constexpr int minYear = 1;
constexpr int maxYear = 9999;
constexpr long long firstDayNumber = daysFromCivil(minYear, 1, 1);
constexpr long long lastDayNumber = daysFromCivil(maxYear, 12, 31);
QString yearOutOfRangeMessage();

// A stored date in the range above; false for anything else.
bool parseIsoDate(const char *text, int length, DateParts &out);
QByteArray canonicalText(const DateParts &date);
// The stored form written into `buffer` (at least 20 bytes); returns its length.
int canonicalText(const DateParts &date, char *buffer);

// Date arithmetic on a date in range; each returns false, leaving `date` as it was, when the
// result falls outside the range.
bool addDays(DateParts &date, long long days);
bool addSeconds(DateParts &date, long long seconds);
// ADD_MONTHS: the same day of the month, or the month's last day when the day does not exist
// there or `date` is its month's last day.
bool addMonths(DateParts &date, long long months);

// Day number plus the fraction of the day, for arithmetic on dates.
double toDayNumber(const DateParts &date);
// The date of a day number, rounded to the second; false outside the range (and for NaN).
bool fromDayNumber(double dayNumber, DateParts &out);

// 0 for Sunday to 6 for Saturday.
int weekdayOf(const DateParts &date);

// The units of ROUND(date, fmt) and TRUNC(date, fmt).
enum class DateUnit { Century, Year, IsoYear, Quarter, Month, Week, IsoWeek, MonthWeek, Day, WeekStart, Hour, Minute };
// The unit a format names (any case, blanks around); false for one Oracle refuses (ORA-01899).
bool dateUnitOf(QByteArrayView format, DateUnit &unit);
// The start of the unit that holds `date` (TRUNC), or the nearer of the starts around it (ROUND,
// with Oracle's midpoints: July 1, the 16th, noon...). False, leaving `date` as it was, when the
// result falls outside the range. Weeks of DAY, DY and D start on Sunday, as NLS_TERRITORY AMERICA
// and BRAZIL have it.
bool truncateDate(DateParts &date, DateUnit unit, bool round);
// MONTHS_BETWEEN(a, b): whole months when the days are the same or both are their month's last;
// otherwise the days and times apart count in months of 31 days.
double monthsBetween(const DateParts &a, const DateParts &b);

// The day and month names of an NLS_DATE_LANGUAGE, in capitals (UTF-8): full name and
// abbreviation, Sunday and January first; the widths MONTH and DAY pad to.
struct DateLanguage
{
    const char *days[7][2];
    const char *months[12][2];
    int dayWidth, monthWidth;
};
// AMERICAN and ENGLISH, BRAZILIAN PORTUGUESE and PORTUGUESE, SPANISH and LATIN AMERICAN SPANISH;
// English for any other.
const DateLanguage &dateLanguage(const QString &nlsDateLanguage);
const DateLanguage &englishDates();

// An Oracle date format model ("DD/MM/YYYY", "DD-MON-RR", ...), compiled once.
class DateFormat
{
public:
    // Throws DatabaseError ORA-01821 for an element it does not know.
    explicit DateFormat(const QString &model);
    // Names (MON, MONTH, DY, DAY) in `language`.
    QByteArray format(const DateParts &date, const DateLanguage &language = englishDates()) const;
    // Writes the usual day/month/year models into `buffer` (at least 16 bytes) without
    // allocating; -1 when the model is not one of them.
    int formatFast(const DateParts &date, char *buffer) const;
    // Returns 0 and fills `out`, or the number of the Oracle error the text provokes.
    // Month and day names are read in `language`, and in English.
    int parse(const QByteArray &text, DateParts &out, QString &message,
        const DateLanguage &language = englishDates()) const;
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

} // namespace db::oracle
