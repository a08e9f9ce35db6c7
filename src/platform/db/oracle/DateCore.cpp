#include "DateCore.h"

#include "OraError.h"

#include <QDate>
#include <cmath>
#include <iterator>

namespace db::oracle {

namespace {
const DateLanguage languages[] = {
    {{{"SUNDAY", "SUN"}, {"MONDAY", "MON"}, {"TUESDAY", "TUE"}, {"WEDNESDAY", "WED"}, {"THURSDAY", "THU"},
         {"FRIDAY", "FRI"}, {"SATURDAY", "SAT"}},
        {{"JANUARY", "JAN"}, {"FEBRUARY", "FEB"}, {"MARCH", "MAR"}, {"APRIL", "APR"}, {"MAY", "MAY"}, {"JUNE", "JUN"},
            {"JULY", "JUL"}, {"AUGUST", "AUG"}, {"SEPTEMBER", "SEP"}, {"OCTOBER", "OCT"}, {"NOVEMBER", "NOV"},
            {"DECEMBER", "DEC"}},
        9, 9},
    {{{"DOMINGO", "DOM"}, {"SEGUNDA-FEIRA", "SEG"}, {"TERÇA-FEIRA", "TER"}, {"QUARTA-FEIRA", "QUA"},
         {"QUINTA-FEIRA", "QUI"}, {"SEXTA-FEIRA", "SEX"}, {"SÁBADO", "SÁB"}},
        {{"JANEIRO", "JAN"}, {"FEVEREIRO", "FEV"}, {"MARÇO", "MAR"}, {"ABRIL", "ABR"}, {"MAIO", "MAI"}, {"JUNHO", "JUN"},
            {"JULHO", "JUL"}, {"AGOSTO", "AGO"}, {"SETEMBRO", "SET"}, {"OUTUBRO", "OUT"}, {"NOVEMBRO", "NOV"},
            {"DEZEMBRO", "DEZ"}},
        13, 9},
    {{{"DOMINGO", "DOM"}, {"LUNES", "LUN"}, {"MARTES", "MAR"}, {"MIÉRCOLES", "MIÉ"}, {"JUEVES", "JUE"},
         {"VIERNES", "VIE"}, {"SÁBADO", "SÁB"}},
        {{"ENERO", "ENE"}, {"FEBRERO", "FEB"}, {"MARZO", "MAR"}, {"ABRIL", "ABR"}, {"MAYO", "MAY"}, {"JUNIO", "JUN"},
            {"JULIO", "JUL"}, {"AGOSTO", "AGO"}, {"SEPTIEMBRE", "SEP"}, {"OCTUBRE", "OCT"}, {"NOVIEMBRE", "NOV"},
            {"DICIEMBRE", "DIC"}},
        9, 10},
};

// ASCII only: the C library's classes follow the process's locale.
bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isAsciiLetterOrDigit(char c)
{
    return isAsciiLetter(c) || (c >= '0' && c <= '9');
}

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

QByteArray applyCase(const char *upperName, int letterCase)
{
    QByteArray name(upperName);
    if (letterCase == 0)
        return name;
    const QString text = QString::fromUtf8(name);
    if (letterCase == 2)
        return text.toLower().toUtf8();
    return (text.left(1) + text.mid(1).toLower()).toUtf8();
}

// A name padded with blanks to `width` characters.
QByteArray paddedName(QByteArray name, int width)
{
    const qsizetype characters = QString::fromUtf8(name).size();
    if (characters < width)
        name.append(QByteArray(width - characters, ' '));
    return name;
}

QByteArray padded(int value, int width, bool fill)
{
    QByteArray text = QByteArray::number(value);
    if (!fill)
        while (text.size() < width)
            text.prepend('0');
    return text;
}

// Oracle's errors for a date text that does not match its model.
enum DateError {
    PictureEnded = 1830,
    InvalidForMonth = 1839,
    YearOutOfRange = 1841,
    InvalidMonth = 1843,
    InvalidDay = 1847,
    Hour12OutOfRange = 1849,
    Hour24OutOfRange = 1850,
    MinuteOutOfRange = 1851,
    SecondOutOfRange = 1852,
    MeridianRequired = 1855,
    NotNumeric = 1858,
};

const char *dateErrorText(int error)
{
    switch (error) {
    case PictureEnded:
        return "date format picture ends before converting entire input string";
    case InvalidForMonth:
        return "date not valid for month specified";
    case YearOutOfRange:
        return "(full) year must be between -4713 and +9999, and not be 0";
    case InvalidMonth:
        return "not a valid month";
    case InvalidDay:
        return "day of month must be between 1 and last day of month";
    case Hour12OutOfRange:
        return "hour must be between 1 and 12";
    case Hour24OutOfRange:
        return "hour must be between 0 and 23";
    case MinuteOutOfRange:
        return "minutes must be between 0 and 59";
    case SecondOutOfRange:
        return "seconds must be between 0 and 59";
    case MeridianRequired:
        return "AM/A.M. or PM/P.M. required";
    default:
        return "a non-numeric character was found where a numeric was expected";
    }
}

// A date text read element by element into `out`; each reader returns 0 or a DateError.
struct DateReading
{
    const QByteArray &text;
    DateParts &out;
    int currentYear;
    const DateLanguage &language;
    int pos = 0;
    // The next element follows without a separator (YYMMDD): a two-digit year then reads exactly two.
    bool adjacent = false;
    bool meridian = false;
    bool pm = false;

    bool atEnd() const { return pos >= text.size(); }

    // Up to `maxDigits` digits after blanks; returns how many were read.
    int number(int maxDigits, int &value)
    {
        while (!atEnd() && text[pos] == ' ')
            ++pos;
        value = 0;
        int count = 0;
        while (!atEnd() && count < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
            value = value * 10 + (text[pos] - '0');
            ++pos;
            ++count;
        }
        return count;
    }

    // RR: a two-digit year in the half century around the current year.
    int roundedYear(int yy) const
    {
        const int century = currentYear / 100 * 100;
        if (currentYear % 100 < 50)
            return yy < 50 ? century + yy : century - 100 + yy;
        return yy < 50 ? century + 100 + yy : century + yy;
    }

    // What is checked once every element has been read.
    int finish()
    {
        while (!atEnd() && text[pos] == ' ')
            ++pos;
        if (!atEnd())
            return PictureEnded;
        if (meridian)
            out.hour = out.hour % 12 + (pm ? 12 : 0);
        if (out.year < minYear || out.year > maxYear)
            return YearOutOfRange;
        if (out.day > daysInMonth(out.year, out.month))
            return InvalidForMonth;
        return 0;
    }
};

using Reader = int (*)(DateReading &);

int nothing(DateReading &)
{
    return 0;
}

// Oracle accepts any punctuation where the model has punctuation.
int punctuation(DateReading &r)
{
    while (!r.atEnd() && !isAsciiLetterOrDigit(r.text[r.pos]))
        ++r.pos;
    return 0;
}

// YYYY, RRRR: RRRR given two digits reads them as RR.
template <bool Rounded> int fourDigitYear(DateReading &r)
{
    int value = 0;
    const int count = r.number(4, value);
    if (count == 0)
        return NotNumeric;
    r.out.year = Rounded && count <= 2 ? r.roundedYear(value) : value;
    return 0;
}

// YY, RR: more than two digits are the year itself, unless another element follows at once.
template <bool Rounded> int twoDigitYear(DateReading &r)
{
    int value = 0;
    const int count = r.number(r.adjacent ? 2 : 4, value);
    if (count == 0)
        return NotNumeric;
    if (count > 2)
        r.out.year = value;
    else
        r.out.year = Rounded ? r.roundedYear(value) : r.currentYear / 100 * 100 + value;
    return 0;
}

template <int DateParts::*Field, int Min, int Max, DateError OutOfRange> int twoDigitField(DateReading &r)
{
    int value = 0;
    if (r.number(2, value) == 0)
        return NotNumeric;
    if (value < Min || value > Max)
        return OutOfRange;
    r.out.*Field = value;
    return 0;
}

// The longest of `names` (full names and abbreviations) the text has at `pos`, whatever its case;
// -1 for none.
int namedAt(const DateReading &r, const char *const (*names)[2], int count, int &length)
{
    const QString rest = QString::fromUtf8(r.text.mid(r.pos, 40)).toUpper();
    int found = -1;
    length = 0;
    for (int i = 0; i < count; ++i)
        for (const char *candidate : names[i]) {
            const QString name = QString::fromUtf8(candidate);
            const int bytes = int(qstrlen(candidate));
            if (rest.startsWith(name) && bytes > length) {
                found = i;
                length = bytes;
            }
        }
    return found;
}

// MON, MONTH: the full name or its abbreviation, whatever the case, in the language or English.
int monthName(DateReading &r)
{
    int length = 0;
    for (const DateLanguage *language : {&r.language, &englishDates()}) {
        const int month = namedAt(r, language->months, 12, length);
        if (month >= 0) {
            r.out.month = month + 1;
            r.pos += length;
            return 0;
        }
    }
    return InvalidMonth;
}

// DY, DAY: the day's name is skipped; the date gives the day of the week.
int dayName(DateReading &r)
{
    int length = 0;
    for (const DateLanguage *language : {&r.language, &englishDates()})
        if (namedAt(r, language->days, 7, length) >= 0) {
            r.pos += length;
            return 0;
        }
    while (!r.atEnd() && isAsciiLetter(r.text[r.pos]))
        ++r.pos;
    return 0;
}

int meridian(DateReading &r)
{
    const QByteArray word = r.text.mid(r.pos, 4).toUpper();
    for (const char *form : {"A.M.", "P.M.", "AM", "PM"}) {
        if (word.startsWith(form)) {
            r.meridian = true;
            r.pm = form[0] == 'P';
            r.pos += int(qstrlen(form));
            return 0;
        }
    }
    return MeridianRequired;
}

// The readers of DateFormat::Kind, in its order.
constexpr Reader readers[] = {
    punctuation,
    fourDigitYear<false>,
    fourDigitYear<true>,
    twoDigitYear<false>,
    twoDigitYear<true>,
    twoDigitField<&DateParts::month, 1, 12, InvalidMonth>,
    monthName,
    monthName,
    twoDigitField<&DateParts::day, 1, 31, InvalidDay>,
    dayName,
    dayName,
    twoDigitField<&DateParts::hour, 0, 23, Hour24OutOfRange>,
    twoDigitField<&DateParts::hour, 1, 12, Hour12OutOfRange>,
    twoDigitField<&DateParts::minute, 0, 59, MinuteOutOfRange>,
    twoDigitField<&DateParts::second, 0, 59, SecondOutOfRange>,
    meridian,
    nothing,
};
static_assert(std::size(readers) == size_t(DateFormat::Kind::FillMode) + 1);
} // namespace

QString yearOutOfRangeMessage()
{
    return oraMessage(YearOutOfRange, QLatin1String(dateErrorText(YearOutOfRange)));
}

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

const DateLanguage &englishDates()
{
    return languages[0];
}

const DateLanguage &dateLanguage(const QString &nlsDateLanguage)
{
    const QString l = nlsDateLanguage.trimmed().toUpper();
    if (l == QLatin1String("BRAZILIAN PORTUGUESE") || l == QLatin1String("PORTUGUESE"))
        return languages[1];
    if (l == QLatin1String("SPANISH") || l == QLatin1String("LATIN AMERICAN SPANISH"))
        return languages[2];
    return languages[0];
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

DateFormat::DateFormat(const QString &model)
{
    const QString m = model;
    int i = 0;
    const int n = int(m.size());
    auto starts = [&](const char *word) {
        return m.mid(i, int(qstrlen(word))).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    auto caseOf = [&](int at) {
        const bool firstUpper = m[at].isUpper();
        const bool secondUpper = at + 1 < n && m[at + 1].isUpper();
        return firstUpper ? (secondUpper ? 0 : 1) : 2;
    };
    while (i < n) {
        const QChar c = m[i];
        struct Word
        {
            const char *text;
            Kind kind;
        };
        static const Word words[] = {{"HH24", Kind::Hour24}, {"HH12", Kind::Hour12}, {"YYYY", Kind::Year4},
            {"RRRR", Kind::RYear4}, {"MONTH", Kind::MonthName}, {"MON", Kind::MonAbbrev}, {"DAY", Kind::DayName},
            {"YY", Kind::Year2}, {"RR", Kind::RYear2}, {"MM", Kind::Month}, {"MI", Kind::Minute}, {"SS", Kind::Second},
            {"DD", Kind::Day}, {"DY", Kind::DayAbbrev}, {"HH", Kind::Hour12}, {"AM", Kind::Meridian},
            {"PM", Kind::Meridian}, {"A.M.", Kind::Meridian}, {"P.M.", Kind::Meridian}, {"FM", Kind::FillMode}};
        bool matched = false;
        for (const Word &w : words) {
            if (starts(w.text)) {
                // A meridian keeps its form: "." marks A.M./P.M.
                m_elements.push_back(
                    {w.kind, w.kind == Kind::Meridian && qstrlen(w.text) == 4 ? QByteArray(".") : QByteArray(), caseOf(i)});
                i += int(qstrlen(w.text));
                matched = true;
                if (w.kind == Kind::Hour24 || w.kind == Kind::Hour12 || w.kind == Kind::Minute
                    || w.kind == Kind::Second)
                    m_hasTime = true;
                break;
            }
        }
        if (matched)
            continue;
        if (c == QLatin1Char('"')) {
            const int close = int(m.indexOf(QLatin1Char('"'), i + 1));
            if (close < 0)
                raiseOra(1821, QStringLiteral("date format not recognized"));
            m_elements.push_back({Kind::Literal, m.mid(i + 1, close - i - 1).toUtf8()});
            i = close + 1;
            continue;
        }
        if (QStringLiteral("-/,.;: ").contains(c)) {
            m_elements.push_back({Kind::Literal, QString(c).toUtf8()});
            ++i;
            continue;
        }
        raiseOra(1821, QStringLiteral("date format not recognized"));
    }
    if (m_elements.size() == 5 && m_elements[0].kind == Kind::Day && m_elements[1].kind == Kind::Literal
        && m_elements[2].kind == Kind::Month && m_elements[3].kind == Kind::Literal
        && (m_elements[4].kind == Kind::Year4 || m_elements[4].kind == Kind::RYear4)
        && m_elements[1].literal.size() == 1 && m_elements[1].literal == m_elements[3].literal)
        m_fastSeparator = m_elements[1].literal[0];
}

int DateFormat::formatFast(const DateParts &d, char *b) const
{
    if (!m_fastSeparator || d.year < 0 || d.year > 9999)
        return -1;
    b[0] = char('0' + d.day / 10);
    b[1] = char('0' + d.day % 10);
    b[2] = m_fastSeparator;
    b[3] = char('0' + d.month / 10);
    b[4] = char('0' + d.month % 10);
    b[5] = m_fastSeparator;
    int y = d.year;
    for (int i = 9; i >= 6; --i) {
        b[i] = char('0' + y % 10);
        y /= 10;
    }
    return 10;
}

QByteArray DateFormat::format(const DateParts &d, const DateLanguage &language) const
{
    QByteArray out;
    bool fill = false;
    for (const Element &e : m_elements) {
        switch (e.kind) {
        case Kind::Literal:
            out += e.literal;
            break;
        case Kind::FillMode:
            fill = !fill;
            break;
        case Kind::Year4:
        case Kind::RYear4:
            out += padded(d.year, 4, fill);
            break;
        case Kind::Year2:
        case Kind::RYear2:
            out += padded(d.year % 100, 2, fill);
            break;
        case Kind::Month:
            out += padded(d.month, 2, fill);
            break;
        case Kind::MonAbbrev:
            out += applyCase(language.months[d.month - 1][1], e.letterCase);
            break;
        case Kind::MonthName: {
            const QByteArray name = applyCase(language.months[d.month - 1][0], e.letterCase);
            out += fill ? name : paddedName(name, language.monthWidth);
            break;
        }
        case Kind::Day:
            out += padded(d.day, 2, fill);
            break;
        case Kind::DayAbbrev:
        case Kind::DayName: {
            const bool abbreviated = e.kind == Kind::DayAbbrev;
            const QByteArray name = applyCase(language.days[weekdayOf(d)][abbreviated ? 1 : 0], e.letterCase);
            out += abbreviated || fill ? name : paddedName(name, language.dayWidth);
            break;
        }
        case Kind::Hour24:
            out += padded(d.hour, 2, fill);
            break;
        case Kind::Hour12:
            out += padded(d.hour % 12 == 0 ? 12 : d.hour % 12, 2, fill);
            break;
        case Kind::Minute:
            out += padded(d.minute, 2, fill);
            break;
        case Kind::Second:
            out += padded(d.second, 2, fill);
            break;
        case Kind::Meridian:
            if (e.literal.isEmpty())
                out += applyCase(d.hour < 12 ? "AM" : "PM", e.letterCase);
            else
                out += applyCase(d.hour < 12 ? "A.M." : "P.M.", e.letterCase == 1 ? 0 : e.letterCase);
            break;
        }
    }
    return out;
}

int DateFormat::parse(const QByteArray &text, DateParts &out, QString &message, const DateLanguage &language) const
{
    const QDate today = QDate::currentDate();
    out = DateParts{today.year(), today.month(), 1, 0, 0, 0};
    DateReading reading{text, out, today.year(), language};
    int error = 0;
    for (auto e = m_elements.begin(); e != m_elements.end() && error == 0; ++e) {
        const auto next = e + 1;
        reading.adjacent = next != m_elements.end() && next->kind != Kind::Literal && next->kind != Kind::FillMode;
        error = readers[size_t(e->kind)](reading);
    }
    if (error == 0)
        error = reading.finish();
    if (error != 0)
        message = oraMessage(error, QLatin1String(dateErrorText(error)));
    return error;
}

} // namespace db::oracle
