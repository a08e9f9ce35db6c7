#include "FunctionSupport.h"

#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

// Number functions: TO_CHAR with a number format, TO_NUMBER, ROUND and TRUNC of a number, MOD, CEIL, FLOOR.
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
    const NumberFormat *format = cachedFormat<NumberFormat>(ctx, 1, argv[1]);
    if (!format)
        return;
    const NumericCharacters &characters = sessionNumericCharacters(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
        return resultText(ctx, format->format((long long)sqlite3_value_int64(argv[0]), characters));
    resultText(ctx, format->format(number, characters));
}

// A plain number's text ("-1234.5") as the result: a whole number that fits 64 bits exactly.
void resultPlainNumber(sqlite3_context *ctx, QByteArrayView plain)
{
    const QByteArrayView digits = plain.startsWith('+') ? plain.sliced(1) : plain;
    long long whole = 0;
    const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), whole);
    if (read.ec == std::errc() && read.ptr == digits.data() + digits.size())
        return sqlite3_result_int64(ctx, whole);
    const std::optional<double> number = numberFromText(plain);
    if (!number)
        return resultError(ctx, QStringLiteral("ORA-01722: invalid number"));
    resultNumber(ctx, *number);
}

// The NLS parameter of TO_NUMBER: "NLS_NUMERIC_CHARACTERS = 'dg'"; false for anything else.
bool numericCharactersParameter(const QString &text, NumericCharacters &out)
{
    const QString name = QStringLiteral("NLS_NUMERIC_CHARACTERS");
    const QString t = text.trimmed();
    if (!t.startsWith(name, Qt::CaseInsensitive))
        return false;
    QString rest = t.mid(name.size()).trimmed();
    if (!rest.startsWith(QLatin1Char('=')))
        return false;
    rest = rest.mid(1).trimmed();
    if (rest.size() != 4 || rest[0] != QLatin1Char('\'') || rest[3] != QLatin1Char('\''))
        return false;
    out = NumericCharacters::of(rest.mid(1, 2));
    return out.decimal == QString(rest[1]).toUtf8();
}

// TO_NUMBER(value [, model [, NLS parameter]]).
void toNumber(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1])))
        return sqlite3_result_null(ctx);
    const int type = sqlite3_value_type(argv[0]);
    if (argc == 1 && (type == SQLITE_INTEGER || type == SQLITE_FLOAT))
        return sqlite3_result_value(ctx, argv[0]);
    NumericCharacters characters = sessionNumericCharacters(ctx);
    if (argc > 2 && !isNull(argv[2]) && !numericCharactersParameter(stringOf(argv[2]), characters))
        return resultError(ctx, QStringLiteral("ORA-12702: invalid NLS parameter string used in SQL function"));
    QByteArray text;
    if (!textArgument(ctx, argv[0], text))
        return;
    if (argc > 1) {
        const NumberFormat *format = cachedFormat<NumberFormat>(ctx, 1, argv[1]);
        if (!format)
            return;
        QByteArray plain;
        if (!format->parse(text, characters, plain))
            return resultError(ctx, QStringLiteral("ORA-01722: invalid number"));
        return resultPlainNumber(ctx, plain);
    }
    // Without a model the session's decimal character marks the fraction.
    if (characters.decimal != ".") {
        if (text.contains('.'))
            return resultError(ctx, QStringLiteral("ORA-01722: invalid number"));
        text.replace(characters.decimal, ".");
    }
    resultPlainNumber(ctx, text.trimmed());
}

// The places of ROUND and TRUNC: Oracle takes the whole part; far beyond any digit a double
// holds, every count means the same.
long long placesOf(sqlite3_value *v)
{
    return (long long)std::clamp(std::trunc(sqlite3_value_double(v)), -400.0, 400.0);
}

// ora_round_num / ora_trunc_num(value [, places]); whole numbers stay exact.
template <bool Truncate> void roundNumber(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1])))
        return sqlite3_result_null(ctx);
    const long long places = argc > 1 ? placesOf(argv[1]) : 0;
    if (sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER) {
        long long whole = 0;
        if (roundInteger(sqlite3_value_int64(argv[0]), places, Truncate, whole))
            return sqlite3_result_int64(ctx, whole);
    }
    double number = 0;
    if (!numberArgument(ctx, argv[0], number))
        return;
    resultNumber(ctx, roundDecimal(number, places, Truncate));
}

bool isStoredDate(sqlite3_value *v)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    DateParts date;
    return parseIsoDate(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v), date);
}

// ora_trunc / ora_round(value [, unit or places]): of a value whose type only shows at run time.
template <bool Truncate> void roundAny(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isStoredDate(argv[0]))
        return dateTruncation(ctx, argc, argv, !Truncate);
    roundNumber<Truncate>(ctx, argc, argv);
}

void mod(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    if (sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_numeric_type(argv[1]) == SQLITE_INTEGER) {
        const long long a = sqlite3_value_int64(argv[0]), b = sqlite3_value_int64(argv[1]);
        // -1 apart: the quotient of the smallest number by -1 does not fit.
        return sqlite3_result_int64(ctx, b == 0 ? a : (b == -1 ? 0 : a % b));
    }
    double a = 0, b = 0;
    if (!numberArgument(ctx, argv[0], a) || !numberArgument(ctx, argv[1], b))
        return;
    resultNumber(ctx, b == 0 ? a : a - b * std::trunc(a / b));
}

// BITAND: the bits both whole numbers have; fractions are cut off first.
void bitand_(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    long long whole[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        if (sqlite3_value_numeric_type(argv[i]) == SQLITE_INTEGER) {
            whole[i] = sqlite3_value_int64(argv[i]);
            continue;
        }
        double number = 0;
        if (!numberArgument(ctx, argv[i], number))
            return;
        if (!(std::fabs(number) < 9.2e18))
            return resultError(ctx, QStringLiteral("ORA-01426: numeric overflow"));
        whole[i] = (long long)std::trunc(number);
    }
    sqlite3_result_int64(ctx, whole[0] & whole[1]);
}

// REMAINDER(n2, n1): n2 - n1 * N, N the whole number nearest n2 / n1 (the even one at a half).
void remainder_(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    if (sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_numeric_type(argv[1]) == SQLITE_INTEGER) {
        const long long a = sqlite3_value_int64(argv[0]), b = sqlite3_value_int64(argv[1]);
        if (b == 0)
            return resultError(ctx, QStringLiteral("ORA-01476: divisor is equal to zero"));
        if (b == -1 || b == 1)
            return sqlite3_result_int64(ctx, 0);
        long long quotient = a / b, rest = a % b;
        // Compared as |rest| against |b| - |rest|, which cannot overflow.
        const unsigned long long r = rest < 0 ? 0ULL - (unsigned long long)rest : (unsigned long long)rest;
        const unsigned long long m = b < 0 ? 0ULL - (unsigned long long)b : (unsigned long long)b;
        if (r > m - r || (r == m - r && quotient % 2 != 0))
            rest -= (rest < 0) == (b < 0) ? b : -b;
        return sqlite3_result_int64(ctx, rest);
    }
    double a = 0, b = 0;
    if (!numberArgument(ctx, argv[0], a) || !numberArgument(ctx, argv[1], b))
        return;
    if (b == 0)
        return resultError(ctx, QStringLiteral("ORA-01476: divisor is equal to zero"));
    resultNumber(ctx, std::remainder(a, b));
}

// NANVL(n2, n1): n1 where n2 is NaN, else n2. The engine stores no NaN (it keeps null instead),
// so only a computed NaN or the text 'NaN' (as TO_BINARY_DOUBLE reads it) is replaced.
void nanvl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const int type = sqlite3_value_type(argv[0]);
    if ((type == SQLITE_FLOAT && std::isnan(sqlite3_value_double(argv[0])))
        || (type == SQLITE_TEXT && textOf(argv[0]).trimmed().toLower() == "nan"))
        return sqlite3_result_value(ctx, argv[1]);
    if (sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER)
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    double number = 0;
    if (numberArgument(ctx, argv[0], number))
        resultNumber(ctx, number);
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

// ora_chk(value): the end of a chain of +, -, * and /, where SQLite's arithmetic runs past the
// largest number to infinity and Oracle raises ORA-01426.
void checkedArithmetic(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT && !std::isfinite(sqlite3_value_double(argv[0])))
        return resultError(ctx, QStringLiteral("ORA-01426: numeric overflow"));
    sqlite3_result_value(ctx, argv[0]);
}

// ora_divisor(value): the right side of a division, which SQLite answers with null for zero and
// reads text that is no number as zero.
void divisor(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    double number = 0;
    if (!numberArgument(ctx, argv[0], number))
        return;
    if (number == 0)
        return resultError(ctx, QStringLiteral("ORA-01476: divisor is equal to zero"));
    sqlite3_result_value(ctx, argv[0]);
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
        {"ora_to_number", 2, toNumber},
        {"ora_to_number", 3, toNumber},
        {"ora_trunc_num", 1, roundNumber<true>},
        {"ora_trunc_num", 2, roundNumber<true>},
        {"ora_round_num", 1, roundNumber<false>},
        {"ora_round_num", 2, roundNumber<false>},
        {"ora_trunc", 1, roundAny<true>},
        {"ora_trunc", 2, roundAny<true>},
        {"ora_round", 1, roundAny<false>},
        {"ora_round", 2, roundAny<false>},
        {"ora_mod", 2, mod},
        {"ora_ceil", 1, rounding<ceiling>},
        {"ora_bitand", 2, bitand_},
        {"ora_remainder", 2, remainder_},
        {"ora_nanvl", 2, nanvl},
        {"ora_floor", 1, rounding<flooring>},
        {"ora_chk", 1, checkedArithmetic},
        {"ora_divisor", 1, divisor},
    };
    for (const Entry &e : entries)
        sqlite3_create_function_v2(
            db, e.name, e.argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, s, e.fn, nullptr, nullptr, nullptr);
}

} // namespace db::sqlite::oracle::support
