/*
 * Compiles an Oracle date model into a list of elements, then runs that one list in both
 * directions, date to text and text to date. The constructor does all the parsing of the model and
 * raises ORA-01821 itself, so the later calls only walk the list. Writing is a switch over the
 * element kinds; reading picks a function from a table indexed by kind, and those functions share
 * one cursor and one output date. Checks that need the whole date wait until every element has
 * been read. Names come from a static language table, in which English is the first entry and the
 * fallback.
 */
#include "DateCore.h"

#include "OraError.h"

#include <QDate>
#include <iterator>

// Date models: TO_CHAR's writing and TO_DATE's reading, with the NLS date languages' names.
namespace db::oracle {

namespace {
// Entries are found by position: englishDates and dateLanguage index them as 0 English, 1
// Portuguese, 2 Spanish. The two numbers closing each entry are the length in characters of its
// longest day and month name, such as 13 for SEGUNDA-FEIRA and 10 for SEPTIEMBRE, and must follow
// any change to the names.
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

// Expects the name in capitals, since case 0 hands it back untouched.
QByteArray applyCase(const char *upperName, int letterCase)
{
    QByteArray name(upperName);
    if (letterCase == 0)
        return name;
    // Changing case on decoded text rather than on UTF-8 bytes lets accented letters follow: MARÇO
    // becomes Março or março.
    const QString text = QString::fromUtf8(name);
    if (letterCase == 2)
        return text.toLower().toUtf8();
    return (text.left(1) + text.mid(1).toLower()).toUtf8();
}

// A name padded with blanks to `width` characters.
QByteArray paddedName(QByteArray name, int width)
{
    // Counted in characters, not bytes: MARÇO takes 6 bytes but 5 characters, so a width of 9 adds
    // 4 blanks.
    const qsizetype characters = QString::fromUtf8(name).size();
    if (characters < width)
        name.append(QByteArray(width - characters, ' '));
    return name;
}

QByteArray padded(int value, int width, bool fill)
{
    QByteArray text = QByteArray::number(value);
    // Under FM the leading zeros are dropped: 7 in width 2 is "07" normally and "7" with `fill`. A
    // value wider than `width` is never cut.
    if (!fill)
        while (text.size() < width)
            text.prepend('0');
    return text;
}

// Oracle's errors for a date text that does not match its model.
enum DateError {
    // The values are Oracle's own error numbers, because parse returns them unchanged and builds
    // the ORA message from them.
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
    // NotNumeric has no case of its own and gets its text here, so a new DateError without a case
    // would show this text too.
    default:
        return "a non-numeric character was found where a numeric was expected";
    }
}

// A date text read element by element into `out`; each reader returns 0 or a DateError.
struct DateReading
{
    // Both are references: the text must outlive the reading, and each reader writes straight into
    // the caller's date.
    const QByteArray &text;
    DateParts &out;
    int currentYear;
    const DateLanguage &language;
    int pos = 0;
    // The next element follows without a separator (YYMMDD): a two-digit year then reads exactly two.
    bool adjacent = false;
    // Kept apart from the hour until finish, because a model may put the meridian before the hour.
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
        // The digit limit is what splits text without separators: 20240131 under YYYYMMDD is read
        // as 4, 2 and 2 digits. The callers ask for 4 digits at most, so `value` cannot overflow.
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
        // With 2024 as the current year, 49 gives 2049 and 50 gives 1950. With 2060, 10 gives 2110
        // and 75 gives 2075.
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
        // Blanks at the end are accepted; anything else left over means the text is longer than
        // the model.
        if (!atEnd())
            return PictureEnded;
        // The remainder brings 12 to 0 first, so 12 AM is hour 0, 12 PM is hour 12 and 3 PM is
        // hour 15.
        if (meridian)
            out.hour = out.hour % 12 + (pm ? 12 : 0);
        if (out.year < minYear || out.year > maxYear)
            return YearOutOfRange;
        // The day's reader only checks 1 to 31, since in DD/MM/YYYY the month and year are still
        // unread at that point. February 30 is therefore refused here. The year check comes first,
        // so daysInMonth sees only years in range.
        if (out.day > daysInMonth(out.year, out.month))
            return InvalidForMonth;
        return 0;
    }
};

using Reader = int (*)(DateReading &);

// For FM, which changes how a date is written and takes up no text when one is read.
int nothing(DateReading &)
{
    return 0;
}

// Oracle accepts any punctuation where the model has punctuation.
int punctuation(DateReading &r)
{
    // Skipping none is fine too, so 01022024 reads under DD/MM/YYYY just as 01/02/2024 does.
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
    // In 2024, RRRR reads "24" as 2024 and "99" as 1999. Three or four digits are taken as they
    // stand, as is any count under YYYY.
    r.out.year = Rounded && count <= 2 ? r.roundedYear(value) : value;
    return 0;
}

// YY, RR: more than two digits are the year itself, unless another element follows at once.
template <bool Rounded> int twoDigitYear(DateReading &r)
{
    int value = 0;
    // Under DD/MM/YY the year may take four digits, so 2024 is read whole. Under YYMMDD the limit
    // of two keeps 240131 from being read as year 2401.
    const int count = r.number(r.adjacent ? 2 : 4, value);
    if (count == 0)
        return NotNumeric;
    if (count > 2)
        r.out.year = value;
    else
        r.out.year = Rounded ? r.roundedYear(value) : r.currentYear / 100 * 100 + value;
    return 0;
}

// One reader for every plain two-digit field: the template arguments give the member to fill, its
// limits and the error for a value outside them. Text without a digit is NotNumeric whatever the
// field.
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
    // 40 bytes are more than the longest name in the table needs, and keep the conversion short
    // however long the text is.
    const QString rest = QString::fromUtf8(r.text.mid(r.pos, 40)).toUpper();
    int found = -1;
    length = 0;
    for (int i = 0; i < count; ++i)
        for (const char *candidate : names[i]) {
            const QString name = QString::fromUtf8(candidate);
            const int bytes = int(qstrlen(candidate));
            // Only a longer match replaces an earlier one, so JUNE wins over JUN and all four
            // letters are consumed. The length is in bytes because it moves `pos`, which indexes
            // UTF-8 bytes.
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
    // The chosen language goes first, and English is tried only when none of its names match.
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
    // An unknown name is no error: its ASCII letters are skipped and the next element carries on
    // from there.
    while (!r.atEnd() && isAsciiLetter(r.text[r.pos]))
        ++r.pos;
    return 0;
}

int meridian(DateReading &r)
{
    // Blanks are not skipped here, so " PM" directly after an HH12 element fails unless the model
    // has a separator there.
    const QByteArray word = r.text.mid(r.pos, 4).toUpper();
    // Each form is accepted whichever one the model uses: A.M. in the model also reads AM.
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
// This catches a missing or extra reader, not two in the wrong order; a new Kind needs its reader
// at the same position.
static_assert(std::size(readers) == size_t(DateFormat::Kind::FillMode) + 1);
} // namespace

QString yearOutOfRangeMessage()
{
    return oraMessage(YearOutOfRange, QLatin1String(dateErrorText(YearOutOfRange)));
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

DateFormat::DateFormat(const QString &model)
{
    const QString m = model;
    int i = 0;
    const int n = int(m.size());
    // Near the end of the model `mid` returns fewer characters, which simply do not match a longer
    // word.
    auto starts = [&](const char *word) {
        return m.mid(i, int(qstrlen(word))).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    // The first two letters decide: MON gives 0, Mon gives 1, mon gives 2.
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
        // The first match wins, so a longer word must stand before its own beginning: HH24 before
        // HH, YYYY before YY, MONTH before MON.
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
                // A meridian alone does not count as a time.
                if (w.kind == Kind::Hour24 || w.kind == Kind::Hour12 || w.kind == Kind::Minute
                    || w.kind == Kind::Second)
                    m_hasTime = true;
                break;
            }
        }
        if (matched)
            continue;
        // Quoted text becomes one literal without its quotes; a quote that is never closed makes
        // the model invalid.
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
    // The fast path needs exactly these five elements and the same one-byte separator twice. FM is
    // an element of its own, so a model with it never qualifies and its unpadded numbers stay with
    // format.
    if (m_elements.size() == 5 && m_elements[0].kind == Kind::Day && m_elements[1].kind == Kind::Literal
        && m_elements[2].kind == Kind::Month && m_elements[3].kind == Kind::Literal
        && (m_elements[4].kind == Kind::Year4 || m_elements[4].kind == Kind::RYear4)
        && m_elements[1].literal.size() == 1 && m_elements[1].literal == m_elements[3].literal)
        m_fastSeparator = m_elements[1].literal[0];
}

int DateFormat::formatFast(const DateParts &d, char *b) const
{
    // The year has exactly four places, so a wider one is left to format.
    if (!m_fastSeparator || d.year < 0 || d.year > 9999)
        return -1;
    b[0] = char('0' + d.day / 10);
    b[1] = char('0' + d.day % 10);
    b[2] = m_fastSeparator;
    b[3] = char('0' + d.month / 10);
    b[4] = char('0' + d.month % 10);
    b[5] = m_fastSeparator;
    int y = d.year;
    // Filled from the last digit backwards, which gives short years their leading zeros: 987
    // becomes 0987.
    for (int i = 9; i >= 6; --i) {
        b[i] = char('0' + y % 10);
        y /= 10;
    }
    // No terminating zero is written; the caller has to use the returned length.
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
            // Each FM flips the mode for what follows: on January 7, FMDD FMMONTH writes "7" and
            // then JANUARY padded to the full width.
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
            // The month indexes the table directly and must be 1 to 12.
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
            // Hours 0 and 12 both print as 12, and 13 prints as 1.
            out += padded(d.hour % 12 == 0 ? 12 : d.hour % 12, 2, fill);
            break;
        case Kind::Minute:
            out += padded(d.minute, 2, fill);
            break;
        case Kind::Second:
            out += padded(d.second, 2, fill);
            break;
        case Kind::Meridian:
            // For A.M. the second character is a point, not a capital, so caseOf reports 1. It is
            // treated as capitals here, otherwise the output would be "A.m.".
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
    // Fields the model leaves out keep these values: the current year and month, day 1, midnight.
    // A text read with HH24:MI alone falls on the first of this month. `out` is overwritten before
    // reading starts, so after an error it holds a partly read date.
    out = DateParts{today.year(), today.month(), 1, 0, 0, 0};
    DateReading reading{text, out, today.year(), language};
    int error = 0;
    // Stops at the first error. Elements are still read once the text has run out, so 01/02 under
    // DD/MM/YYYY ends in NotNumeric at the year.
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
