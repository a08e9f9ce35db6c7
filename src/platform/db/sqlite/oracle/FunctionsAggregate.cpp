#include "FunctionSupport.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

// Oracle's aggregates that SQLite lacks: LISTAGG with WITHIN GROUP ordering, and MEDIAN; SUM and AVG
// with Oracle's reading of text and overflow.
namespace db::sqlite::oracle::support {

namespace {
// An ORDER BY key as SQLite orders values: null, then numbers, then text by its bytes.
struct Key
{
    int type = SQLITE_NULL;
    double number = 0;
    long long whole = 0;
    QByteArray text;

    explicit Key(sqlite3_value *v) : type(sqlite3_value_type(v))
    {
        if (type == SQLITE_INTEGER)
            whole = sqlite3_value_int64(v);
        else if (type == SQLITE_FLOAT)
            number = sqlite3_value_double(v);
        else if (type != SQLITE_NULL)
            text = textOf(v);
    }
    bool isNumber() const { return type == SQLITE_INTEGER || type == SQLITE_FLOAT; }
    // <0, 0, >0; both keys not null.
    int compare(const Key &o) const
    {
        if (isNumber() && o.isNumber()) {
            if (type == SQLITE_INTEGER && o.type == SQLITE_INTEGER)
                return whole < o.whole ? -1 : (whole > o.whole ? 1 : 0);
            const double a = type == SQLITE_INTEGER ? double(whole) : number;
            const double b = o.type == SQLITE_INTEGER ? double(o.whole) : o.number;
            return a < b ? -1 : (a > b ? 1 : 0);
        }
        if (isNumber() != o.isNumber())
            return isNumber() ? -1 : 1;
        const int c = std::memcmp(text.constData(), o.text.constData(), size_t(std::min(text.size(), o.text.size())));
        return c != 0 ? c : int(text.size() > o.text.size()) - int(text.size() < o.text.size());
    }
};

struct ListaggState
{
    struct Row
    {
        QByteArray value;
        std::vector<Key> keys;
    };
    std::vector<Row> rows;
    QSet<QByteArray> values; // with DISTINCT: those taken, a repeat keeping the first one's keys
    std::vector<int> flags;  // Expr::OrderFlag per key
    QByteArray delimiter;
    bool distinct = false;
    qsizetype bytes = 0;
};

// Flags as the translation writes them: 1 descending, 2 nulls first, 4 nulls last.
constexpr int descending = 1, nullsFirst = 2, nullsLast = 4;

template <typename State> State *&stateOf(sqlite3_context *ctx)
{
    return *static_cast<State **>(sqlite3_aggregate_context(ctx, sizeof(State *)));
}

// ora_listagg(distinct, value, delimiter, key1, flags1, ...): nulls are left out, as in Oracle.
void listaggStep(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc < 3 || argc % 2 == 0)
        return resultError(ctx, QStringLiteral("ORA-00909: invalid number of arguments"));
    ListaggState *&state = stateOf<ListaggState>(ctx);
    if (!state) {
        state = new ListaggState;
        state->distinct = sqlite3_value_int(argv[0]) != 0;
        state->delimiter = textOf(argv[2]);
        for (int i = 4; i < argc; i += 2)
            state->flags.push_back(sqlite3_value_int(argv[i]));
    }
    if (isNull(argv[1]))
        return;
    ListaggState::Row row;
    if (!textArgument(ctx, argv[1], row.value))
        return;
    if (state->distinct) {
        if (state->values.contains(row.value))
            return;
        state->values.insert(row.value);
    }
    state->bytes += row.value.size() + state->delimiter.size();
    // Beyond the longest result, whatever the order: Oracle's error, and no unbounded memory.
    if (state->bytes > maxTextBytes + state->delimiter.size())
        return resultError(ctx, QStringLiteral("ORA-01489: result of string concatenation is too long"));
    for (int i = 3; i < argc; i += 2)
        row.keys.emplace_back(argv[i]);
    state->rows.push_back(std::move(row));
}

void listaggFinal(sqlite3_context *ctx)
{
    ListaggState *&slot = stateOf<ListaggState>(ctx);
    std::unique_ptr<ListaggState> state(slot);
    slot = nullptr;
    if (!state || state->rows.empty())
        return sqlite3_result_null(ctx);
    const std::vector<int> &flags = state->flags;
    std::stable_sort(state->rows.begin(), state->rows.end(), [&](const auto &a, const auto &b) {
        for (size_t k = 0; k < flags.size(); ++k) {
            const Key &x = a.keys[k], &y = b.keys[k];
            const bool desc = flags[k] & descending;
            // Oracle puts nulls last ascending and first descending unless told.
            const bool firstNulls = (flags[k] & nullsFirst) || (desc && !(flags[k] & nullsLast));
            if (x.type == SQLITE_NULL || y.type == SQLITE_NULL) {
                if (x.type == y.type)
                    continue;
                return (x.type == SQLITE_NULL) == firstNulls;
            }
            const int c = x.compare(y);
            if (c != 0)
                return desc ? c > 0 : c < 0;
        }
        return false;
    });
    QByteArray out;
    bool first = true;
    for (const auto &row : state->rows) {
        if (!first)
            out += state->delimiter;
        first = false;
        out += row.value;
        if (out.size() > maxTextBytes)
            return resultError(ctx, QStringLiteral("ORA-01489: result of string concatenation is too long"));
    }
    resultText(ctx, out);
}

struct MedianState
{
    std::vector<double> values;
    bool dates = false;
    bool integers = true;
};

// ora_median(value): PERCENTILE_CONT(0.5) of the numbers, or of the dates; nulls left out.
void medianStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return;
    MedianState *&state = stateOf<MedianState>(ctx);
    if (!state)
        state = new MedianState;
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        DateParts date;
        const QByteArray text = textOf(argv[0]);
        if (parseIsoDate(text.constData(), int(text.size()), date)) {
            state->dates = true;
            state->values.push_back(toDayNumber(date));
            return;
        }
    }
    const std::optional<double> number = numberOf(argv[0]);
    if (!number || state->dates)
        return resultError(ctx, QStringLiteral("ORA-01722: invalid number"));
    state->integers = state->integers && sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER;
    state->values.push_back(*number);
}

void medianFinal(sqlite3_context *ctx)
{
    MedianState *&slot = stateOf<MedianState>(ctx);
    std::unique_ptr<MedianState> state(slot);
    slot = nullptr;
    if (!state || state->values.empty())
        return sqlite3_result_null(ctx);
    std::vector<double> &v = state->values;
    const size_t middle = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + middle, v.end());
    double median = v[middle];
    if (v.size() % 2 == 0)
        median = (*std::max_element(v.begin(), v.begin() + middle) + median) / 2;
    if (!state->dates)
        return resultNumber(ctx, median);
    DateParts date;
    if (!fromDayNumber(median, date))
        return resultError(ctx, yearOutOfRangeMessage());
    char buffer[24];
    sqlite3_result_text(ctx, buffer, canonicalText(date, buffer), SQLITE_TRANSIENT);
}

// SUM and AVG as Oracle takes them, in place of SQLite's: text is read as TO_NUMBER reads it
// (ORA-01722 when it is no number, where SQLite counts it as 0); whole numbers stay exact while
// they fit 64 bits; a total beyond the largest number is ORA-01426 (SQLite gives infinity). The
// state lives in SQLite's zeroed aggregate memory: count 0 is no value yet.
struct SumState
{
    long long count;
    long long whole;
    double real;
    bool inexact; // a fraction or a total beyond 64 bits was met: `real` holds the sum
};

void sumStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return;
    auto *state = static_cast<SumState *>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
    if (!state)
        return sqlite3_result_error_nomem(ctx);
    const int type = sqlite3_value_numeric_type(argv[0]); // text that reads as a number becomes one
    ++state->count;
    if (type == SQLITE_INTEGER && !state->inexact) {
        const long long value = sqlite3_value_int64(argv[0]);
        long long total = 0;
        if (!__builtin_add_overflow(state->whole, value, &total)) {
            state->whole = total;
            return;
        }
        state->inexact = true;
        state->real = double(state->whole) + double(value);
        return;
    }
    double value = 0;
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        value = sqlite3_value_double(argv[0]);
    } else {
        const std::optional<double> number = numberOf(argv[0]);
        if (!number)
            return resultError(ctx, QStringLiteral("ORA-01722: invalid number"));
        value = *number;
    }
    if (!state->inexact) {
        state->inexact = true;
        state->real = double(state->whole);
    }
    state->real += value;
}

// Null for no value; an error when the total left the numbers.
const SumState *finalSum(sqlite3_context *ctx)
{
    const auto *state = static_cast<const SumState *>(sqlite3_aggregate_context(ctx, 0));
    if (!state || state->count == 0) {
        sqlite3_result_null(ctx);
        return nullptr;
    }
    if (state->inexact && !std::isfinite(state->real)) {
        resultError(ctx, QStringLiteral("ORA-01426: numeric overflow"));
        return nullptr;
    }
    return state;
}

void sumFinal(sqlite3_context *ctx)
{
    if (const SumState *state = finalSum(ctx)) {
        if (state->inexact)
            sqlite3_result_double(ctx, state->real);
        else
            sqlite3_result_int64(ctx, state->whole);
    }
}

void avgFinal(sqlite3_context *ctx)
{
    if (const SumState *state = finalSum(ctx))
        sqlite3_result_double(ctx, (state->inexact ? state->real : double(state->whole)) / double(state->count));
}
} // namespace

void registerAggregateFunctions(sqlite3 *db, OracleSession *s)
{
    sqlite3_create_function_v2(db, "ora_listagg", -1, SQLITE_UTF8, s, nullptr, listaggStep, listaggFinal, nullptr);
    sqlite3_create_function_v2(db, "ora_median", 1, SQLITE_UTF8, s, nullptr, medianStep, medianFinal, nullptr);
    // In place of SQLite's own (a function registered by the program takes the built-in's name).
    sqlite3_create_function_v2(db, "sum", 1, SQLITE_UTF8, s, nullptr, sumStep, sumFinal, nullptr);
    sqlite3_create_function_v2(db, "avg", 1, SQLITE_UTF8, s, nullptr, sumStep, avgFinal, nullptr);
}

} // namespace db::sqlite::oracle::support
