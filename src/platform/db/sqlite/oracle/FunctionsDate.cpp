#include "FunctionSupport.h"

#include "../../oracle/NumberText.h"

#include <QDateTime>
#include <cmath>

// Date functions: SYSDATE, date arithmetic, TRUNC, ROUND, MONTHS_BETWEEN, NEXT_DAY, TO_CHAR and TO_DATE of dates, and the readings
// of text compared with dates.
namespace db::sqlite::oracle::support {

namespace {
void resultDate(sqlite3_context *ctx, const DateParts &date)
{
    char buffer[24];
    sqlite3_result_text(ctx, buffer, canonicalText(date, buffer), SQLITE_TRANSIENT);
}

void resultYearOutOfRange(sqlite3_context *ctx)
{
    resultError(ctx, yearOutOfRangeMessage());
}

DateParts partsOf(const QDateTime &moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    return DateParts{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

void sysdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    const QDateTime clock = QDateTime::currentDateTime();
    const qint64 offset = session(ctx)->clockOffsetSeconds;
    // Checked on the clock's fields first: QDateTime's own arithmetic overflows far out.
    DateParts date = partsOf(clock);
    if (!addSeconds(date, offset))
        return resultYearOutOfRange(ctx);
    const QDateTime now = clock.addSecs(offset); // across daylight-saving changes, as local time runs
    date = partsOf(now);
    if (!now.isValid() || date.year < minYear || date.year > maxYear)
        return resultYearOutOfRange(ctx);
    resultDate(ctx, date);
}

// ora_date_add(date, days): a date plus a number of days, fractions being hours and minutes.
void dateAdd(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    DateParts date;
    if (!dateArgument(ctx, argv[0], date))
        return;
    const int type = sqlite3_value_numeric_type(argv[1]);
    if (type == SQLITE_INTEGER) {
        if (!addDays(date, sqlite3_value_int64(argv[1])))
            return resultYearOutOfRange(ctx);
        return resultDate(ctx, date);
    }
    if (type != SQLITE_FLOAT)
        return resultError(ctx, QStringLiteral("ORA-01722: invalid number"));
    if (!fromDayNumber(toDayNumber(date) + sqlite3_value_double(argv[1]), date))
        return resultYearOutOfRange(ctx);
    resultDate(ctx, date);
}

// ora_date_diff(a, b): days from b to a.
void dateDiff(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    DateParts a, b;
    if (!dateArgument(ctx, argv[0], a) || !dateArgument(ctx, argv[1], b))
        return;
    const double diff = toDayNumber(a) - toDayNumber(b);
    if (diff == double((long long)diff))
        sqlite3_result_int64(ctx, (long long)diff);
    else
        sqlite3_result_double(ctx, diff);
}

template <bool Round> void truncOrRoundDate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    dateTruncation(ctx, argc, argv, Round);
}

void monthsBetween(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    DateParts a, b;
    if (!dateArgument(ctx, argv[0], a) || !dateArgument(ctx, argv[1], b))
        return;
    resultNumber(ctx, oracle::monthsBetween(a, b));
}

// The weekday a name gives: its abbreviation at least, anything after it ignored; -1 for none.
int weekdayNamed(const QString &upperName, const DateLanguage &language)
{
    for (int day = 0; day < 7; ++day)
        if (upperName.startsWith(QString::fromUtf8(language.days[day][1])))
            return day;
    return -1;
}

// NEXT_DAY(date, day name): the first such weekday after the date, at the date's time.
void nextDay(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    DateParts date;
    if (!dateArgument(ctx, argv[0], date))
        return;
    const QString name = stringOf(argv[1]).trimmed().toUpper();
    int weekday = weekdayNamed(name, sessionDateLanguage(ctx));
    if (weekday < 0)
        weekday = weekdayNamed(name, englishDates());
    if (weekday < 0)
        return resultError(ctx, QStringLiteral("ORA-01846: not a valid day of the week"));
    const int ahead = (weekday - weekdayOf(date) + 6) % 7 + 1;
    if (!addDays(date, ahead))
        return resultYearOutOfRange(ctx);
    resultDate(ctx, date);
}

// ora_to_char_date(date, model | NULL): NULL model means the session's date format.
void toCharDate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    DateParts date;
    if (!dateArgument(ctx, argv[0], date))
        return;
    const bool hasModel = argc > 1 && !isNull(argv[1]);
    const DateFormat *format = hasModel ? cachedFormat<DateFormat>(ctx, 1, argv[1]) : &sessionDateFormat(ctx);
    if (!format)
        return;
    char buffer[16];
    if (const int length = format->formatFast(date, buffer); length > 0)
        return sqlite3_result_text(ctx, buffer, length, SQLITE_TRANSIENT);
    resultText(ctx, format->format(date, sessionDateLanguage(ctx)));
}

// ora_to_date(text, model | NULL), also the reading of a text literal compared with a date.
void toDate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER || sqlite3_value_type(argv[0]) == SQLITE_FLOAT)
        return resultError(ctx, QStringLiteral("ORA-01861: literal does not match format string"));
    const DateFormat *format = &sessionDateFormat(ctx);
    if (argc > 1 && !isNull(argv[1])) {
        format = cachedFormat<DateFormat>(ctx, 1, argv[1]);
        if (!format)
            return;
    }
    DateParts date;
    QString message;
    if (format->parse(textOf(argv[0]), date, message, sessionDateLanguage(ctx)) != 0)
        return resultError(ctx, message);
    resultDate(ctx, date);
}

// ora_param_date(value): a bound value compared with a date. The data layer binds dates as
// stored text, so that is taken as it is; other text is read with the session's format.
void paramDate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    DateParts date;
    if (!dateArgument(ctx, argv[0], date))
        return;
    resultDate(ctx, date);
}

void addMonths(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    DateParts date;
    if (!dateArgument(ctx, argv[0], date))
        return;
    // Oracle takes the whole months; no count beyond the range's span converts safely or fits.
    const double months = std::trunc(sqlite3_value_double(argv[1]));
    if (!(std::fabs(months) <= 12.0 * maxYear) || !addMonths(date, (long long)months))
        return resultYearOutOfRange(ctx);
    resultDate(ctx, date);
}

void lastDay(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    DateParts date;
    if (!dateArgument(ctx, argv[0], date))
        return;
    date.day = daysInMonth(date.year, date.month);
    resultDate(ctx, date);
}
} // namespace

// ora_trunc_date(date [, unit]), ora_round_date(date [, unit]): Oracle's units, DD when none.
void dateTruncation(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool round)
{
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1])))
        return sqlite3_result_null(ctx);
    DateParts date;
    if (!dateArgument(ctx, argv[0], date))
        return;
    DateUnit unit = DateUnit::Day;
    if (argc > 1 && !dateUnitOf(textOf(argv[1]), unit))
        return resultError(ctx, QStringLiteral("ORA-01899: bad precision specifier"));
    if (!truncateDate(date, unit, round))
        return resultYearOutOfRange(ctx);
    resultDate(ctx, date);
}

void registerDateFunctions(sqlite3 *db, OracleSession *s)
{
    struct Entry
    {
        const char *name;
        int argc;
        void (*fn)(sqlite3_context *, int, sqlite3_value **);
        bool deterministic;
    };
    static const Entry entries[] = {
        {"ora_sysdate", 0, sysdate, false},
        {"ora_date_add", 2, dateAdd, true},
        {"ora_date_diff", 2, dateDiff, true},
        {"ora_trunc_date", 1, truncOrRoundDate<false>, true},
        {"ora_trunc_date", 2, truncOrRoundDate<false>, true},
        {"ora_round_date", 1, truncOrRoundDate<true>, true},
        {"ora_round_date", 2, truncOrRoundDate<true>, true},
        {"ora_months_between", 2, monthsBetween, true},
        {"ora_next_day", 2, nextDay, true},
        {"ora_to_char_date", 1, toCharDate, true},
        {"ora_to_char_date", 2, toCharDate, true},
        {"ora_to_date", 1, toDate, true},
        {"ora_to_date", 2, toDate, true},
        {"ora_param_date", 1, paramDate, true},
        {"ora_add_months", 2, addMonths, true},
        {"ora_last_day", 1, lastDay, true},
    };
    for (const Entry &e : entries)
        sqlite3_create_function_v2(db, e.name, e.argc, SQLITE_UTF8 | (e.deterministic ? SQLITE_DETERMINISTIC : 0), s,
            e.fn, nullptr, nullptr, nullptr);
}

} // namespace db::sqlite::oracle::support
