#include "OraError.h"
#include "Routines.h"
#include "Writer.h"

// Oracle's built-in functions, each written as SQLite's own function where that behaves the same,
// else as the dialect's C function registered by registerFunctions().
namespace db::sqlite::oracle {

namespace {
QString call(const char *name, const QStringList &args)
{
    return QLatin1String(name) + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QStringList sqlOf(const std::vector<TypedSql> &args)
{
    QStringList out;
    for (const TypedSql &a : args)
        out << a.sql;
    return out;
}

FieldType firstKnown(const std::vector<TypedSql> &args, size_t from = 0, size_t step = 1)
{
    for (size_t i = from; i < args.size(); i += step)
        if (args[i].type != FieldType::Unknown)
            return args[i].type;
    return FieldType::Unknown;
}

// Oracle's limit on a function's arguments.
constexpr size_t manyArgs = 255;

void requireArguments(const QString &name, size_t count, size_t min, size_t max)
{
    if (count < min)
        raiseOra(938, QStringLiteral("not enough arguments for function %1").arg(name));
    if (count > max)
        raiseOra(939, QStringLiteral("too many arguments for function %1").arg(name));
}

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
        list << Writer::asText(a).sql;
    return list;
}

TypedSql typed(const QString &sql, FieldType type)
{
    TypedSql out;
    out.sql = sql;
    out.type = type;
    return out;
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
        args[1] = Writer::asDate(args[1]);
    else if (isDateType(args[1].type))
        args[0] = Writer::asDate(args[0]);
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
    return typed(call(c.target, {Writer::asDate(c.args[0]).sql, Writer::asDate(c.args[1]).sql}), FieldType::Float);
}

TypedSql writeSubstr(const BuiltInCall &c)
{
    QStringList list = sqlOf(c.args);
    list[0] = Writer::asText(c.args[0]).sql;
    return typed(call("ora_substr", list), FieldType::Text);
}

// INSTR: SQLite's instr counts characters as Oracle does for a search from the start; a position
// or an occurrence takes the dialect's.
TypedSql writeInstr(const BuiltInCall &c)
{
    QStringList list = sqlOf(c.args);
    list[0] = Writer::asText(c.args[0]).sql;
    list[1] = Writer::asText(c.args[1]).sql;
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
            a = Writer::asDate(a);
    return typed(call(c.target, sqlOf(args)), args[0].type);
}

// ADD_MONTHS, LAST_DAY, NEXT_DAY: a date whatever the first argument's written type.
TypedSql dateFunction(const BuiltInCall &c)
{
    QStringList list = sqlOf(c.args);
    list[0] = Writer::asDate(c.args[0]).sql;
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
    QStringList list{c.expr.distinct ? QStringLiteral("1") : QStringLiteral("0"), Writer::asText(c.args[0]).sql,
        values > 1 ? Writer::asText(c.args[1]).sql : QStringLiteral("NULL")};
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
    return typed(Writer::identSql(c.expr.parts.front()) + QLatin1Char('(') + distinctPrefix(c)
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

QString Writer::nullTestOf(const Expr &e, const TypedSql &written, const Scope &scope)
{
    // TO_CHAR, TRUNC, UPPER and LOWER of a column with literal options are null exactly when the
    // column is: test the column and spare a call per row.
    const Expr *inner = &e;
    while (inner->kind == Expr::Kind::Paren)
        inner = inner->args[0].get();
    if (inner->kind != Expr::Kind::Function || inner->parts.size() != 1 || inner->args.empty())
        return written.sql;
    const QString name = inner->parts.front().normalized();
    if (name != QLatin1String("TO_CHAR") && name != QLatin1String("TRUNC") && name != QLatin1String("UPPER")
        && name != QLatin1String("LOWER"))
        return written.sql;
    for (size_t i = 1; i < inner->args.size(); ++i)
        if (inner->args[i]->kind != Expr::Kind::String || inner->args[i]->text.isEmpty())
            return written.sql;
    if (inner->args[0]->kind != Expr::Kind::Column)
        return written.sql;
    const TypedSql column = expr(*inner->args[0], scope);
    return column.sql;
}

TypedSql Writer::decode(const Expr &e, const Scope &scope)
{
    // DECODE compares like IS: a null search value matches a null.
    requireArguments(QStringLiteral("DECODE"), e.args.size(), 3, manyArgs);
    const std::vector<TypedSql> args = arguments(e, scope);
    TypedSql subject = args[0];
    const bool hasDefault = args.size() % 2 == 0;
    const size_t pairsEnd = hasDefault ? args.size() - 1 : args.size();
    bool allLiteral = true;
    int firstNull = -1;
    for (size_t i = 1; i < pairsEnd; i += 2) {
        if (!args[i].nullLiteral && !args[i].textLiteral && e.args[i]->kind != Expr::Kind::Number)
            allLiteral = false;
        if (args[i].nullLiteral && firstNull < 0)
            firstNull = int(i);
    }
    auto search = [&](size_t i) { return isDateType(subject.type) ? asDate(args[i]).sql : args[i].sql; };
    TypedSql out;
    // The type of the first result that has one (Oracle takes the first result's).
    for (size_t i = 2; i < args.size(); i += 2)
        if (args[i].type != FieldType::Unknown) {
            out.type = args[i].type;
            break;
        }
    if (out.type == FieldType::Unknown && hasDefault)
        out.type = args.back().type;
    const QString otherwise = hasDefault ? QStringLiteral(" ELSE ") + args.back().sql : QString();
    if (allLiteral) {
        // Literal search values: the subject is evaluated once (twice when NULL is searched).
        QString simple = QStringLiteral("CASE ") + subject.sql;
        bool anyPair = false;
        for (size_t i = 1; i < pairsEnd; i += 2) {
            if (args[i].nullLiteral)
                continue;
            simple += QStringLiteral(" WHEN ") + search(i) + QStringLiteral(" THEN ") + args[i + 1].sql;
            anyPair = true;
        }
        simple += otherwise + QStringLiteral(" END");
        if (!anyPair)
            simple = hasDefault ? args.back().sql : QStringLiteral("NULL");
        if (firstNull < 0) {
            out.sql = simple;
        } else {
            out.sql = QStringLiteral("CASE WHEN %1 IS NULL THEN %2 ELSE %3 END")
                          .arg(nullTestOf(*e.args[0], subject, scope), args[size_t(firstNull) + 1].sql, simple);
        }
        return out;
    }
    QString generic = QStringLiteral("CASE");
    for (size_t i = 1; i < pairsEnd; i += 2)
        generic += QStringLiteral(" WHEN %1 IS %2 THEN %3").arg(subject.sql, search(i), args[i + 1].sql);
    out.sql = generic + otherwise + QStringLiteral(" END");
    return out;
}

TypedSql Writer::function(const Expr &e, const Scope &scope)
{
    if (e.parts.size() > 1 || e.parts.front().quoted) {
        // SCHEMA.FUNCTION(...) or SCHEMA.PACKAGE.ROUTINE(...): the ERP's routine.
        TypedSql out;
        out.sql = routineCall(e.parts, &e.args, scope, &out.type);
        return out;
    }
    const QString name = e.parts.front().text.toUpper();
    if (name == QLatin1String("DECODE"))
        return decode(e, scope);
    BuiltInCall invocation{e, name, arguments(e, scope)};
    const BuiltIn *builtIn = findBuiltIn(name);
    if (!builtIn)
        return passedOn(invocation);
    if (e.orderKeys > 0 && name != QLatin1String("LISTAGG"))
        raiseUnsupported(QStringLiteral("%1 ... WITHIN GROUP").arg(name));
    requireArguments(name, invocation.args.size(), builtIn->minArgs, builtIn->maxArgs);
    invocation.target = builtIn->target;
    invocation.type = builtIn->type;
    return builtIn->write(invocation);
}

} // namespace db::sqlite::oracle
