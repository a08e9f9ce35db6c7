#include "DateCore.h"

#include <cmath>

// The calendar and Oracle's date arithmetic on the stored form.
namespace db::oracle {

namespace {
bool digits(const char *p, int n, int &value)
{
    value = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        value = value * 10 + (p[i] - '0');
    }
    return true;
}
} // namespace

bool parseIsoDate(const char *s, int n, DateParts &out)
{
    if (n < 10 || s[4] != '-' || s[7] != '-')
        return false;
    if (!digits(s, 4, out.year) || !digits(s + 5, 2, out.month) || !digits(s + 8, 2, out.day))
        return false;
    out.hour = out.minute = out.second = 0;
    if (n > 10) {
        if ((s[10] != ' ' && s[10] != 'T') || n < 16 || s[13] != ':')
            return false;
        if (!digits(s + 11, 2, out.hour) || !digits(s + 14, 2, out.minute))
            return false;
        if (n >= 19 && s[16] == ':' && !digits(s + 17, 2, out.second))
            return false;
    }
    return out.year >= minYear && out.month >= 1 && out.month <= 12 && out.day >= 1
        && out.day <= daysInMonth(out.year, out.month);
}

int canonicalText(const DateParts &d, char *b)
{
    auto put = [&](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i) {
            b[at + i] = char('0' + value % 10);
            value /= 10;
        }
    };
    put(0, d.year, 4);
    b[4] = '-';
    put(5, d.month, 2);
    b[7] = '-';
    put(8, d.day, 2);
    if (d.hour == 0 && d.minute == 0 && d.second == 0)
        return 10;
    b[10] = ' ';
    put(11, d.hour, 2);
    b[13] = ':';
    put(14, d.minute, 2);
    b[16] = ':';
    put(17, d.second, 2);
    return 19;
}

QByteArray canonicalText(const DateParts &d)
{
    char buffer[20];
    return QByteArray(buffer, canonicalText(d, buffer));
}

void civilFromDays(long long z, int &year, int &month, int &day)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = (long long)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(y + (month <= 2));
}

int daysInMonth(int year, int month)
{
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    return lengths[month - 1];
}

bool addDays(DateParts &date, long long days)
{
    const long long from = daysFromCivil(date.year, date.month, date.day);
    // Compared apart from the sum, which could overflow.
    if (days < firstDayNumber - from || days > lastDayNumber - from)
        return false;
    civilFromDays(from + days, date.year, date.month, date.day);
    return true;
}

bool addSeconds(DateParts &date, long long seconds)
{
    const long long from
        = daysFromCivil(date.year, date.month, date.day) * 86400 + (date.hour * 3600 + date.minute * 60 + date.second);
    if (seconds < firstDayNumber * 86400 - from || seconds > lastDayNumber * 86400 + 86399 - from)
        return false;
    const long long total = from + seconds;
    long long days = total / 86400;
    long long rest = total % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    civilFromDays(days, date.year, date.month, date.day);
    date.hour = int(rest / 3600);
    date.minute = int(rest / 60 % 60);
    date.second = int(rest % 60);
    return true;
}

bool addMonths(DateParts &date, long long months)
{
    const long long from = date.year * 12LL + (date.month - 1);
    if (months < minYear * 12LL - from || months > maxYear * 12LL + 11 - from)
        return false;
    const long long to = from + months; // not negative: the year is at least 1
    const bool monthEnd = date.day == daysInMonth(date.year, date.month);
    date.year = int(to / 12);
    date.month = int(to % 12) + 1;
    const int length = daysInMonth(date.year, date.month);
    if (monthEnd || date.day > length)
        date.day = length;
    return true;
}

double toDayNumber(const DateParts &d)
{
    return double(daysFromCivil(d.year, d.month, d.day)) + (d.hour * 3600 + d.minute * 60 + d.second) / 86400.0;
}

bool fromDayNumber(double dayNumber, DateParts &out)
{
    // Checked before the conversion to whole seconds, which is undefined far out (and for NaN).
    if (!(dayNumber > double(firstDayNumber - 1) && dayNumber < double(lastDayNumber + 2)))
        return false;
    // Oracle keeps whole seconds: round to the nearest one.
    DateParts d{1970, 1, 1, 0, 0, 0};
    if (!addSeconds(d, std::llround(dayNumber * 86400.0)))
        return false;
    out = d;
    return true;
}

int weekdayOf(const DateParts &date)
{
    const long long days = daysFromCivil(date.year, date.month, date.day);
    return int(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
}

bool dateUnitOf(QByteArrayView format, DateUnit &unit)
{
    QByteArray word = format.trimmed().toByteArray().toUpper();
    struct Name
    {
        const char *text;
        DateUnit unit;
    };
    // RR and RRRR are taken for the year as well, as the dialect always has.
    static const Name names[] = {{"CC", DateUnit::Century}, {"SCC", DateUnit::Century}, {"SYYYY", DateUnit::Year},
        {"YYYY", DateUnit::Year}, {"YEAR", DateUnit::Year}, {"SYEAR", DateUnit::Year}, {"YYY", DateUnit::Year},
        {"YY", DateUnit::Year}, {"Y", DateUnit::Year}, {"RRRR", DateUnit::Year}, {"RR", DateUnit::Year},
        {"IYYY", DateUnit::IsoYear}, {"IYY", DateUnit::IsoYear}, {"IY", DateUnit::IsoYear}, {"I", DateUnit::IsoYear},
        {"Q", DateUnit::Quarter}, {"MONTH", DateUnit::Month}, {"MON", DateUnit::Month}, {"MM", DateUnit::Month},
        {"RM", DateUnit::Month}, {"WW", DateUnit::Week}, {"IW", DateUnit::IsoWeek}, {"W", DateUnit::MonthWeek},
        {"DDD", DateUnit::Day}, {"DD", DateUnit::Day}, {"J", DateUnit::Day}, {"DAY", DateUnit::WeekStart},
        {"DY", DateUnit::WeekStart}, {"D", DateUnit::WeekStart}, {"HH", DateUnit::Hour}, {"HH12", DateUnit::Hour},
        {"HH24", DateUnit::Hour}, {"MI", DateUnit::Minute}};
    for (const Name &name : names)
        if (word == name.text) {
            unit = name.unit;
            return true;
        }
    return false;
}

namespace {
// The Monday that starts ISO year `year`: the week holding January 4.
long long isoYearStart(int year)
{
    const long long jan4 = daysFromCivil(year, 1, 4);
    const int weekday = int(((jan4 % 7) + 11) % 7);
    return jan4 - (weekday + 6) % 7;
}

// The day `start`, or `next` when rounding and `date` is at or past the midpoint between them.
bool dayResult(DateParts &date, long long start, long long next, bool round)
{
    const double position = toDayNumber(date);
    const long long day = round && position >= (double(start) + double(next)) / 2 ? next : start;
    if (day < firstDayNumber || day > lastDayNumber)
        return false;
    civilFromDays(day, date.year, date.month, date.day);
    date.hour = date.minute = date.second = 0;
    return true;
}

bool firstOfMonth(DateParts &date, long long year, long long month)
{
    year += (month - 1) / 12;
    month = (month - 1) % 12 + 1;
    if (year < minYear || year > maxYear)
        return false;
    date = DateParts{int(year), int(month), 1, 0, 0, 0};
    return true;
}
} // namespace

bool truncateDate(DateParts &date, DateUnit unit, bool round)
{
    const long long today = daysFromCivil(date.year, date.month, date.day);
    DateParts d = date;
    bool ok = true;
    switch (unit) {
    case DateUnit::Century: {
        // Centuries run from year 1 of each hundred: 2001 to 2100 is the 21st.
        const int start = (d.year - 1) / 100 * 100 + 1;
        ok = firstOfMonth(d, round && d.year >= start + 50 ? start + 100 : start, 1);
        break;
    }
    case DateUnit::Year:
        ok = firstOfMonth(d, round && d.month >= 7 ? d.year + 1 : d.year, 1);
        break;
    case DateUnit::IsoYear: {
        int year = d.year;
        if (today >= isoYearStart(year + 1))
            ++year;
        else if (today < isoYearStart(year))
            --year;
        ok = dayResult(d, isoYearStart(year), isoYearStart(year + 1), round);
        break;
    }
    case DateUnit::Quarter: {
        const int first = (d.month - 1) / 3 * 3 + 1;
        const bool up = round && (d.month > first + 1 || (d.month == first + 1 && d.day >= 16));
        ok = firstOfMonth(d, d.year, up ? first + 3 : first);
        break;
    }
    case DateUnit::Month:
        ok = firstOfMonth(d, d.year, round && d.day >= 16 ? d.month + 1 : d.month);
        break;
    case DateUnit::Week: {
        const long long start = today - (today - daysFromCivil(d.year, 1, 1)) % 7;
        ok = dayResult(d, start, start + 7, round);
        break;
    }
    case DateUnit::IsoWeek: {
        const long long start = today - (weekdayOf(d) + 6) % 7;
        ok = dayResult(d, start, start + 7, round);
        break;
    }
    case DateUnit::MonthWeek: {
        const long long start = today - (d.day - 1) % 7;
        ok = dayResult(d, start, start + 7, round);
        break;
    }
    case DateUnit::WeekStart: {
        const long long start = today - weekdayOf(d);
        ok = dayResult(d, start, start + 7, round);
        break;
    }
    case DateUnit::Day:
        ok = dayResult(d, today, today + 1, round);
        break;
    case DateUnit::Hour: {
        const bool up = round && d.minute >= 30;
        d.minute = d.second = 0;
        ok = !up || addSeconds(d, 3600);
        break;
    }
    case DateUnit::Minute: {
        const bool up = round && d.second >= 30;
        d.second = 0;
        ok = !up || addSeconds(d, 60);
        break;
    }
    }
    if (ok)
        date = d;
    return ok;
}

double monthsBetween(const DateParts &a, const DateParts &b)
{
    const double months = double((a.year - b.year) * 12 + (a.month - b.month));
    const bool aLast = a.day == daysInMonth(a.year, a.month);
    const bool bLast = b.day == daysInMonth(b.year, b.month);
    if (a.day == b.day || (aLast && bLast))
        return months;
    const int seconds = (a.day - b.day) * 86400 + (a.hour - b.hour) * 3600 + (a.minute - b.minute) * 60
        + (a.second - b.second);
    return months + seconds / (31.0 * 86400.0);
}

} // namespace db::oracle
