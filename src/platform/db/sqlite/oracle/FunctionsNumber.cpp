#include "FunctionSupport.h"

#include "NumberText.h"

#include <cmath>

// Number functions: TO_CHAR with a number format, TO_NUMBER, TRUNC of a number, MOD, CEIL, FLOOR.
namespace db::sqlite::oracle::support {

namespace {
// A number argument, text converted as TO_NUMBER does; false with ORA-01722 set otherwise.
bool numberArgument(sqlite3_context *ctx, sqlite3_value *v, double &out)
{
    const std::optional<double> number = numberOf(v);
    if (!number) {
        resultError(ctx, QStringLiteral("ORA-01722: invalid number"));
        return false;
    }
    out = *number;
    return true;
}

void toCharNumber(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    double number = 0;
    if (!numberArgument(ctx, argv[0], number))
        return;
    if (argc < 2 || isNull(argv[1])) {
        QByteArray text;
        textArgument(ctx, argv[0], text);
        return resultText(ctx, sqlite3_value_type(argv[0]) == SQLITE_TEXT ? oracleNumberText(number) : text);
    }
    if (const NumberFormat *format = cachedFormat<NumberFormat>(ctx, 1, argv[1]))
        resultText(ctx, format->format(number));
}

void toNumber(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    double number = 0;
    if (numberArgument(ctx, argv[0], number))
        resultNumber(ctx, number);
}

void truncNumber(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1])))
        return sqlite3_result_null(ctx);
    double number = 0;
    if (!numberArgument(ctx, argv[0], number))
        return;
    const int places = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    const double scale = std::pow(10.0, places);
    resultNumber(ctx, std::trunc(number * scale) / scale);
}

// ora_trunc(value [, unit]): TRUNC of a value whose type only shows at run time.
void truncAny(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        DateParts date;
        const QByteArray text = textOf(argv[0]);
        if (parseIsoDate(text.constData(), int(text.size()), date) && argc == 1) {
            date.hour = date.minute = date.second = 0;
            const QByteArray day = canonicalText(date);
            return sqlite3_result_text(ctx, day.constData(), int(day.size()), SQLITE_TRANSIENT);
        }
    }
    truncNumber(ctx, argc, argv);
}

void mod(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    double a = 0, b = 0;
    if (!numberArgument(ctx, argv[0], a) || !numberArgument(ctx, argv[1], b))
        return;
    resultNumber(ctx, b == 0 ? a : a - b * std::trunc(a / b));
}

template <double (*Round)(double)> void rounding(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    double a = 0;
    if (numberArgument(ctx, argv[0], a))
        resultNumber(ctx, Round(a));
}

double ceiling(double x)
{
    return std::ceil(x);
}

double flooring(double x)
{
    return std::floor(x);
}
} // namespace

void registerNumberFunctions(sqlite3 *db, OracleSession *s)
{
    struct Entry
    {
        const char *name;
        int argc;
        void (*fn)(sqlite3_context *, int, sqlite3_value **);
    };
    static const Entry entries[] = {
        {"ora_to_char_num", 1, toCharNumber},
        {"ora_to_char_num", 2, toCharNumber},
        {"ora_to_number", 1, toNumber},
        {"ora_trunc_num", 1, truncNumber},
        {"ora_trunc_num", 2, truncNumber},
        {"ora_trunc", 1, truncAny},
        {"ora_trunc", 2, truncAny},
        {"ora_mod", 2, mod},
        {"ora_ceil", 1, rounding<ceiling>},
        {"ora_floor", 1, rounding<flooring>},
    };
    for (const Entry &e : entries)
        sqlite3_create_function_v2(
            db, e.name, e.argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, s, e.fn, nullptr, nullptr, nullptr);
}

} // namespace db::sqlite::oracle::support
