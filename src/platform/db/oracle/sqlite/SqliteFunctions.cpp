#include "../WriterSupport.h"
#include "SqliteWriter.h"

// Oracle's built-in functions, each written as SQLite's own function where that behaves the same,
// else as the dialect's C function that the SQLite driver registers on each connection.
namespace db::oracle {

namespace {
using namespace writing;

bool isDayTruncation(const TypedSql &unit)
{
    const QString u = unit.sql.toUpper();
    return u == QLatin1String("'DD'") || u == QLatin1String("'DDD'") || u == QLatin1String("'J'");
}

// One call of a built-in, its arguments already written.
struct BuiltInCall
{
    const Expr &expr;
    const QString &name; // in capitals
    std::vector<TypedSql> args;
    const char *target = nullptr;        // the SQLite function the table names, if any
    FieldType type = FieldType::Unknown; // the result type the table names, if fixed
};

QStringList textArgs(const BuiltInCall &c)
{
    QStringList list;
    for (const TypedSql &a : c.args)
        list << SqliteWriter::asText(a).sql;
    return list;
}

QString distinctPrefix(const BuiltInCall &c)
{
    return c.expr.distinct ? QStringLiteral("DISTINCT ") : QString();
}

// The table's SQLite function over the arguments as they are.
TypedSql sameArguments(const BuiltInCall &c)
{
    return typed(call(c.target, sqlOf(c.args)), c.type);
}

// The table's SQLite function over the arguments read as text.
TypedSql textArguments(const BuiltInCall &c)
{
    return typed(call(c.target, textArgs(c)), c.type);
}

// Oracle has no empty text: trimming everything away gives null.
TypedSql trimmed(const BuiltInCall &c)
{
    return typed(call("NULLIF", {call(c.target, textArgs(c)), QStringLiteral("''")}), FieldType::Text);
}

TypedSql writeNvl(const BuiltInCall &c)
{
    std::vector<TypedSql> args = c.args;
    if (isDateType(args[0].type))
        args[1] = SqliteWriter::asDate(args[1]);
    else if (isDateType(args[1].type))
        args[0] = SqliteWriter::asDate(args[0]);
    return typed(call("IFNULL", sqlOf(args)), firstKnown(args));
}

TypedSql writeNvl2(const BuiltInCall &c)
{
    const auto &a = c.args;
    return typed(QStringLiteral("CASE WHEN %1 IS NOT NULL THEN %2 ELSE %3 END").arg(a[0].sql, a[1].sql, a[2].sql),
        firstKnown(a, 1));
}

TypedSql writeCoalesce(const BuiltInCall &c)
{
    return typed(call("COALESCE", sqlOf(c.args)), firstKnown(c.args));
}

TypedSql writeToChar(const BuiltInCall &c)
{
    const size_t n = c.args.size();
    const TypedSql &value = c.args[0];
    const QString model = n > 1 ? c.args[1].sql : QStringLiteral("NULL");
    if (isDateType(value.type))
        return typed(call("ora_to_char_date", {value.sql, model}), FieldType::Text);
    if (isNumberType(value.type))
        return typed(n > 1 ? call("ora_to_char_num", {value.sql, model}) : call("ora_to_char_num", {value.sql}),
            FieldType::Text);
    if (value.type == FieldType::Text && n == 1)
        return typed(value.sql, FieldType::Text); // TO_CHAR of text is the text
    return typed(n > 1 ? call("ora_to_char", {value.sql, model}) : call("ora_to_char", {value.sql}), FieldType::Text);
}

TypedSql writeToDate(const BuiltInCall &c)
{
    const auto &a = c.args;
    const size_t n = a.size();
    if (isDateType(a[0].type))
        return a[0];
    return typed(call("ora_to_date", {a[0].sql, n > 1 ? a[1].sql : QStringLiteral("NULL")}),
        n > 1 && a[1].sql.contains(QLatin1String("HH"), Qt::CaseInsensitive) ? FieldType::DateTime : FieldType::Date);
}

// The type of TRUNC or ROUND of a date: a time of day survives only units below the day.
FieldType dateUnitType(const BuiltInCall &c)
{
    if (c.args.size() < 2)
        return FieldType::Date;
    const QString u = c.args[1].sql.toUpper();
    return u.startsWith(QLatin1String("'HH")) || u == QLatin1String("'MI'") ? FieldType::DateTime : FieldType::Date;
}

TypedSql writeTrunc(const BuiltInCall &c)
{
    const auto &a = c.args;
    if (isDateType(a[0].type)) {
        // Stored dates begin with their day: cutting the text is the cheapest TRUNC.
        return typed(a.size() == 1 || isDayTruncation(a[1])
                ? call("substr", {a[0].sql, QStringLiteral("1"), QStringLiteral("10")})
                : call("ora_trunc_date", sqlOf(a)),
            dateUnitType(c));
    }
    if (isNumberType(a[0].type))
        return typed(call("ora_trunc_num", sqlOf(a)), FieldType::Float);
    return typed(call("ora_trunc", sqlOf(a)), FieldType::Unknown);
}

TypedSql writeRound(const BuiltInCall &c)
{
    const auto &a = c.args;
    if (isDateType(a[0].type))
        return typed(call("ora_round_date", sqlOf(a)), dateUnitType(c));
    if (isNumberType(a[0].type))
        return typed(call("ora_round_num", sqlOf(a)), FieldType::Float);
    return typed(call("ora_round", sqlOf(a)), FieldType::Unknown);
}

// MONTHS_BETWEEN: both arguments read as dates.
TypedSql writeMonthsBetween(const BuiltInCall &c)
{
    return typed(call(c.target, {SqliteWriter::asDate(c.args[0]).sql, SqliteWriter::asDate(c.args[1]).sql}), FieldType::Float);
}

TypedSql writeSubstr(const BuiltInCall &c)
{
    QStringList list = sqlOf(c.args);
    list[0] = SqliteWriter::asText(c.args[0]).sql;
    return typed(call("ora_substr", list), FieldType::Text);
}

// INSTR: SQLite's instr counts characters as Oracle does for a search from the start; a position
// or an occurrence takes the dialect's.
TypedSql writeInstr(const BuiltInCall &c)
{
    QStringList list = sqlOf(c.args);
    list[0] = SqliteWriter::asText(c.args[0]).sql;
    list[1] = SqliteWriter::asText(c.args[1]).sql;
    return typed(call(c.args.size() == 2 ? "instr" : "ora_instr", list), FieldType::Float);
}

TypedSql writeReplace(const BuiltInCall &c)
{
    const QStringList list = textArgs(c);
    const QString with = c.args.size() > 2 ? call("IFNULL", {list[2], QStringLiteral("''")}) : QStringLiteral("''");
    return typed(
        call("NULLIF",
            {call("replace", {list[0], call("IFNULL", {list[1], QStringLiteral("''")}), with}), QStringLiteral("''")}),
        FieldType::Text);
}

TypedSql greatestOrLeast(const BuiltInCall &c)
{
    std::vector<TypedSql> args = c.args;
    if (args.size() == 1)
        return args[0];
    if (isDateType(args[0].type))
        for (TypedSql &a : args)
            a = SqliteWriter::asDate(a);
    return typed(call(c.target, sqlOf(args)), args[0].type);
}

// ADD_MONTHS, LAST_DAY, NEXT_DAY: a date whatever the first argument's written type.
TypedSql dateFunction(const BuiltInCall &c)
{
    QStringList list = sqlOf(c.args);
    list[0] = SqliteWriter::asDate(c.args[0]).sql;
    return typed(call(c.target, list), isDateType(c.args[0].type) ? c.args[0].type : FieldType::Date);
}

// COUNT, SUM, AVG, MIN, MAX; the table gives the type of all but MIN and MAX.
TypedSql aggregate(const BuiltInCall &c)
{
    return typed(c.name.toLower() + QLatin1Char('(') + distinctPrefix(c) + c.args[0].sql + QLatin1Char(')'),
        c.type == FieldType::Unknown ? c.args[0].type : c.type);
}

// CONCAT: Oracle's || of two values.
TypedSql writeConcat(const BuiltInCall &c)
{
    return typed(call("ora_concat", textArgs(c)), FieldType::Text);
}

// LISTAGG([DISTINCT] value [, delimiter]) [WITHIN GROUP (ORDER BY keys)]: the dialect's ordered
// aggregate, told whether to drop repeats, then the value, the delimiter and each key with its
// ordering flags.
TypedSql writeListagg(const BuiltInCall &c)
{
    const size_t keys = c.expr.orderKeys;
    const size_t values = c.args.size() - keys;
    if (values < 1 || values > 2)
        raiseOra(values < 1 ? 938 : 939, QStringLiteral("wrong number of arguments for function LISTAGG"));
    QStringList list{c.expr.distinct ? QStringLiteral("1") : QStringLiteral("0"), SqliteWriter::asText(c.args[0]).sql,
        values > 1 ? SqliteWriter::asText(c.args[1]).sql : QStringLiteral("NULL")};
    for (size_t k = 0; k < keys; ++k)
        list << c.args[values + k].sql << QString::number(c.expr.orderFlags[k]);
    return typed(call("ora_listagg", list), FieldType::Text);
}

// MEDIAN of numbers, or of dates.
TypedSql writeMedian(const BuiltInCall &c)
{
    return typed(call("ora_median", sqlOf(c.args)), isDateType(c.args[0].type) ? c.args[0].type : FieldType::Float);
}

// SQLite's own functions that Oracle does not have: called by name they would run, so they are
// refused as Oracle refuses an unknown name.
bool isEngineOnly(const QString &name)
{
    static const char *const names[] = {"CHANGES", "CHAR", "CONCAT_WS", "DATE", "DATETIME", "FORMAT",
        "GLOB", "GROUP_CONCAT", "HEX", "IFNULL", "IIF", "JULIANDAY", "LAST_INSERT_ROWID", "LIKE", "LIKELIHOOD", "LIKELY",
        "LOAD_EXTENSION", "OCTET_LENGTH", "PRINTF", "QUOTE", "RANDOM", "RANDOMBLOB", "SQLITE_COMPILEOPTION_GET",
        "SQLITE_COMPILEOPTION_USED", "SQLITE_OFFSET", "SQLITE_SOURCE_ID", "SQLITE_VERSION", "STRFTIME", "STRING_AGG",
        "SUBSTRING", "TIME", "TIMEDIFF", "TOTAL", "TOTAL_CHANGES", "TYPEOF", "UNHEX", "UNICODE", "UNIXEPOCH",
        "UNLIKELY", "ZEROBLOB", "CEILING", "DEGREES", "LOG2", "PI", "POW", "RADIANS", "REGEXP", "MATCH",
        "HIGHLIGHT", "SNIPPET", "BM25", "FTS3_TOKENIZER", "RTREENODE", "RTREECHECK", "SQLITE_DBPAGE"};
    for (const char *n : names)
        if (name == QLatin1String(n))
            return true;
    // The JSON functions (Oracle's JSON_VALUE and the like are not translated either), and the
    // dialect's own helpers, which are no Oracle names.
    return name.startsWith(QLatin1String("JSON")) || name.startsWith(QLatin1String("ORA_"));
}

// Anything else goes to SQLite as written; one it does not have is reported by name.
TypedSql passedOn(const BuiltInCall &c)
{
    static const char *const unsupported[] = {"SYS_CONNECT_BY_PATH", "XMLAGG", "RANK", "DENSE_RANK", "ROW_NUMBER",
        "LAG", "LEAD"};
    for (const char *u : unsupported)
        if (c.name == QLatin1String(u))
            raiseUnsupported(QStringLiteral("function %1").arg(c.name));
    if (isEngineOnly(c.name))
        raiseOra(904, QStringLiteral("\"%1\": invalid identifier").arg(c.name));
    if (c.expr.orderKeys > 0)
        raiseUnsupported(QStringLiteral("%1 ... WITHIN GROUP").arg(c.name));
    return typed(SqliteWriter::identSql(c.expr.parts.front()) + QLatin1Char('(') + distinctPrefix(c)
            + sqlOf(c.args).join(QStringLiteral(", ")) + QLatin1Char(')'),
        FieldType::Unknown);
}

struct BuiltIn
{
    const char *name;
    size_t minArgs, maxArgs;
    TypedSql (*write)(const BuiltInCall &);
    const char *target = nullptr;
    FieldType type = FieldType::Unknown;
};

// Oracle's built-ins by name (DECODE aside: it reads its arguments itself).
const BuiltIn builtIns[] = {
    {"NVL", 2, 2, writeNvl},
    {"NVL2", 3, 3, writeNvl2},
    {"COALESCE", 2, manyArgs, writeCoalesce},
    {"TO_CHAR", 1, 3, writeToChar},
    {"TO_DATE", 1, 3, writeToDate},
    {"TO_NUMBER", 1, 3, sameArguments, "ora_to_number", FieldType::Float},
    {"TRUNC", 1, 2, writeTrunc},
    {"ROUND", 1, 2, writeRound},
    {"SUBSTR", 2, 3, writeSubstr},
    {"UPPER", 1, 1, textArguments, "ora_upper", FieldType::Text},
    {"LOWER", 1, 1, textArguments, "ora_lower", FieldType::Text},
    {"INITCAP", 1, 1, textArguments, "ora_initcap", FieldType::Text},
    {"LPAD", 2, 3, textArguments, "ora_lpad", FieldType::Text},
    {"RPAD", 2, 3, textArguments, "ora_rpad", FieldType::Text},
    {"LENGTH", 1, 1, textArguments, "length", FieldType::Float},
    {"INSTR", 2, 4, writeInstr},
    {"REPLACE", 2, 3, writeReplace},
    {"TRIM", 1, 2, trimmed, "trim"},
    {"LTRIM", 1, 2, trimmed, "ltrim"},
    {"RTRIM", 1, 2, trimmed, "rtrim"},
    {"MOD", 2, 2, sameArguments, "ora_mod", FieldType::Float},
    {"CEIL", 1, 1, sameArguments, "ora_ceil", FieldType::Float},
    {"FLOOR", 1, 1, sameArguments, "ora_floor", FieldType::Float},
    {"ABS", 1, 1, sameArguments, "abs", FieldType::Float},
    {"SIGN", 1, 1, sameArguments, "sign", FieldType::Float},
    {"GREATEST", 1, manyArgs, greatestOrLeast, "max"},
    {"LEAST", 1, manyArgs, greatestOrLeast, "min"},
    {"ADD_MONTHS", 2, 2, dateFunction, "ora_add_months"},
    {"LAST_DAY", 1, 1, dateFunction, "ora_last_day"},
    {"NEXT_DAY", 2, 2, dateFunction, "ora_next_day"},
    {"MONTHS_BETWEEN", 2, 2, writeMonthsBetween, "ora_months_between"},
    {"CHR", 1, 1, sameArguments, "char", FieldType::Text},
    {"CONCAT", 2, 2, writeConcat},
    {"BITAND", 2, 2, sameArguments, "ora_bitand", FieldType::Float},
    {"REMAINDER", 2, 2, sameArguments, "ora_remainder", FieldType::Float},
    {"NANVL", 2, 2, sameArguments, "ora_nanvl", FieldType::Float},
    {"LISTAGG", 1, manyArgs, writeListagg},
    {"MEDIAN", 1, 1, writeMedian},
    {"REGEXP_LIKE", 2, 3, textArguments, "ora_regexp_like", FieldType::Float},
    {"REGEXP_SUBSTR", 2, 6, textArguments, "ora_regexp_substr", FieldType::Text},
    {"REGEXP_INSTR", 2, 7, textArguments, "ora_regexp_instr", FieldType::Float},
    {"REGEXP_REPLACE", 2, 6, textArguments, "ora_regexp_replace", FieldType::Text},
    {"REGEXP_COUNT", 2, 4, textArguments, "ora_regexp_count", FieldType::Float},
    {"COUNT", 1, 1, aggregate, nullptr, FieldType::Float},
    {"SUM", 1, 1, aggregate, nullptr, FieldType::Float},
    {"AVG", 1, 1, aggregate, nullptr, FieldType::Float},
    {"MIN", 1, 1, aggregate},
    {"MAX", 1, 1, aggregate},
};

const BuiltIn *findBuiltIn(const QString &name)
{
    for (const BuiltIn &b : builtIns)
        if (name == QLatin1String(b.name))
            return &b;
    return nullptr;
}
} // namespace

TypedSql SqliteWriter::builtIn(const Expr &e, const Scope &scope)
{
    const QString name = e.parts.front().text.toUpper();
    BuiltInCall invocation{e, name, arguments(e, scope)};
    const BuiltIn *entry = findBuiltIn(name);
    if (!entry)
        return passedOn(invocation);
    if (e.orderKeys > 0 && name != QLatin1String("LISTAGG"))
        raiseUnsupported(QStringLiteral("%1 ... WITHIN GROUP").arg(name));
    requireArguments(name, invocation.args.size(), entry->minArgs, entry->maxArgs);
    invocation.target = entry->target;
    invocation.type = entry->type;
    return entry->write(invocation);
}

} // namespace db::oracle
