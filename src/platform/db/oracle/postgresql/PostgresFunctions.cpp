/*
 * Writes calls of Oracle's built-in functions as PostgreSQL expressions. builtIn() has the
 * arguments written, looks the name up in the builtIns table, checks the argument count and hands
 * a PgCall to the row's write function. The write functions convert arguments where needed, since
 * PostgreSQL converts less by itself than Oracle, and return SQL together with a result type on
 * which enclosing calls base their own conversions. A name without a row is passed on to the
 * server under its own name. Functions prefixed with oracle. need the orafce extension in the
 * database.
 */
#include "../WriterSupport.h"
#include "PostgresWriter.h"

#include <QRegularExpression>

// Oracle's built-ins on PostgreSQL: orafce's function where it answers as Oracle does, else
// PostgreSQL's own wrapped so that it does (no empty text, nulls where Oracle gives them).
namespace db::oracle {

namespace {
using namespace writing;

// One call on its way through a write function. writer, expr and name are references to objects
// that live only as long as the builtIn() call, so a PgCall must not be kept.
struct PgCall
{
    const PostgresWriter &writer;
    const Expr &expr;
    const QString &name; // in capitals
    std::vector<TypedSql> args;
    const char *target = nullptr;
    FieldType type = FieldType::Unknown;
};

// A bare NULL has no type in PostgreSQL, so it is cast to text to let the server find the right
// version of a function.
QStringList textArgs(const PgCall &c)
{
    QStringList list;
    for (const TypedSql &a : c.args)
        list << (a.nullLiteral ? QStringLiteral("CAST(NULL AS text)") : c.writer.asText(a).sql);
    return list;
}

// Positions, lengths and counts: Oracle cuts a fraction off, orafce's functions take integers.
QString wholeNumber(const QString &sql)
{
    // A cast alone rounds in PostgreSQL: 2.7 would become 3, while trunc first gives 2.
    return QStringLiteral("CAST(trunc(%1) AS integer)").arg(sql);
}

QString noEmpty(const QString &sql)
{
    return call("NULLIF", {sql, QStringLiteral("''")});
}

// The table's function over the arguments as they are.
TypedSql same(const PgCall &c)
{
    return typed(call(c.target, sqlOf(c.args)), c.type);
}

// Over numbers.
TypedSql numeric(const PgCall &c)
{
    QStringList list;
    for (const TypedSql &a : c.args)
        list << c.writer.asNumber(a).sql;
    return typed(call(c.target, list), c.type);
}

// Over text, giving text: never the empty text, which Oracle does not have.
TypedSql text(const PgCall &c)
{
    // textArgs() makes every argument text; the loop then puts numbers back as integers, from the
    // second argument on. In SUBSTR(name, 2.7) the position is cut to 2, while in LENGTH(123) the
    // number stays text, because the first argument is the text worked on.
    QStringList list = textArgs(c);
    for (size_t i = 1; i < c.args.size(); ++i)
        if (isNumberType(c.args[i].type) || c.args[i].bind)
            list[qsizetype(i)] = wholeNumber(c.writer.asNumber(c.args[i]).sql);
    const QString sql = call(c.target, list);
    // Functions such as LENGTH give a number, which PostgreSQL cannot compare with '', so only
    // text results are wrapped.
    return typed(c.type == FieldType::Text ? noEmpty(sql) : sql, c.type);
}

TypedSql writeNvl(const PgCall &c)
{
    // COALESCE needs one common type. A date on either side decides first, then a number in first
    // place, then text on either side: NVL(comm, '0') with a numeric comm becomes a number, while
    // NVL(ename, 0) with a text ename becomes text on both sides.
    std::vector<TypedSql> args = c.args;
    if (isDateType(args[0].type))
        args[1] = c.writer.asDate(args[1]);
    else if (isDateType(args[1].type))
        args[0] = c.writer.asDate(args[0]);
    else if (isNumberType(args[0].type))
        args[1] = c.writer.asNumber(args[1]);
    else if (args[0].type == FieldType::Text || args[1].type == FieldType::Text)
        args = {c.writer.asText(args[0]), c.writer.asText(args[1])};
    return typed(call("COALESCE", sqlOf(args)), firstKnown(args));
}

TypedSql writeNvl2(const PgCall &c)
{
    const auto &a = c.args;
    // A single arg() call with three values fills the places in one pass, so a %2 inside the first
    // argument's SQL is left alone. The tested value has no say in the result type.
    return typed(QStringLiteral("CASE WHEN %1 IS NOT NULL THEN %2 ELSE %3 END").arg(a[0].sql, a[1].sql, a[2].sql),
        firstKnown(a, 1));
}

TypedSql writeCoalesce(const PgCall &c)
{
    return typed(call("COALESCE", sqlOf(c.args)), firstKnown(c.args));
}

// A date model in Oracle's words as PostgreSQL's to_char reads it: RRRR and RR (the year as read
// with Oracle's century rule) are printed as YYYY and YY; text in double quotes stays as it is.
QString dateModel(const TypedSql &model)
{
    // A model that is not a literal is known only when the query runs, so it goes out as written.
    if (!model.textLiteral)
        return model.sql;
    QString out;
    bool quoted = false;
    const QString &sql = model.sql;
    // The scan runs over the literal's SQL, single quotes included. 'DD.MM.RRRR' holds two RR
    // pairs and becomes 'DD.MM.YYYY'; the first letter of a pair decides the case.
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (sql[i] == QLatin1Char('"'))
            quoted = !quoted;
        if (!quoted && (sql.mid(i, 2).compare(QLatin1String("RR"), Qt::CaseInsensitive) == 0)) {
            out += sql[i].isUpper() ? QStringLiteral("YY") : QStringLiteral("yy");
            ++i;
            continue;
        }
        out += sql[i];
    }
    return out;
}

TypedSql writeToChar(const PgCall &c)
{
    const TypedSql &value = c.args[0];
    if (c.args.size() == 1)
        return value.type == FieldType::Text ? value : typed(c.writer.asText(value).sql, FieldType::Text);
    // A value of unknown type (a parameter) is a date when the model is one.
    static const QRegularExpression dateWords(
        QStringLiteral("DD|MM|YY|RR|HH|MI|SS|MON|DAY|DY"), QRegularExpression::CaseInsensitiveOption);
    const bool date = isDateType(value.type)
        || (value.type == FieldType::Unknown && c.args[1].textLiteral && dateWords.match(c.args[1].sql).hasMatch());
    const QString model = date ? dateModel(c.args[1]) : c.args[1].sql;
    // PostgreSQL has to_char for timestamps and for numbers; the cast settles which one is meant
    // when the value is a parameter without a type.
    if (date)
        return typed(noEmpty(call("to_char", {QStringLiteral("CAST(%1 AS timestamp)").arg(value.sql), model})),
            FieldType::Text);
    // PostgreSQL's to_char reads number models as Oracle does (9, 0, D, G, FM, ...).
    return typed(noEmpty(call("to_char", {c.writer.asNumber(value).sql, model})), FieldType::Text);
}

TypedSql writeToDate(const PgCall &c)
{
    const auto &a = c.args;
    // The value is a date already, so there is no text to read and the model is dropped.
    if (isDateType(a[0].type))
        return a[0];
    QStringList list = textArgs(c);
    // An HH in the model marks a result with a time of day: 'DD.MM.YYYY HH24:MI' gives DateTime,
    // 'DD.MM.YYYY' gives Date.
    return typed(call("oracle.to_date", list),
        a.size() > 1 && a[1].sql.contains(QLatin1String("HH"), Qt::CaseInsensitive) ? FieldType::DateTime
                                                                                   : FieldType::Date);
}

TypedSql writeToNumber(const PgCall &c)
{
    // PostgreSQL's own to_number cannot do without a model, so the form with one argument goes to
    // orafce.
    if (c.args.size() == 1)
        return typed(call("oracle.to_number", {c.writer.asText(c.args[0]).sql}), FieldType::Float);
    return typed(call("to_number", textArgs(c)), FieldType::Float);
}

FieldType dateUnitType(const PgCall &c)
{
    if (c.args.size() < 2)
        return FieldType::Date;
    // The unit is compared as SQL text, hence the leading quote in the patterns. 'HH24' and 'MI'
    // leave a time of day in the result, 'MONTH' does not.
    const QString u = c.args[1].sql.toUpper();
    return u.startsWith(QLatin1String("'HH")) || u == QLatin1String("'MI'") ? FieldType::DateTime : FieldType::Date;
}

// TRUNC and ROUND of a date (orafce, by Oracle's units) or of a number.
TypedSql truncOrRound(const PgCall &c)
{
    const auto &a = c.args;
    const QString name = c.name.toLower();
    // Only a value known to be a date goes to oracle.trunc or oracle.round, with the second
    // argument as a unit; anything else is taken as a number.
    if (isDateType(a[0].type)) {
        QStringList list{QStringLiteral("CAST(%1 AS timestamp)").arg(a[0].sql)};
        if (a.size() > 1)
            list << c.writer.asText(a[1]).sql;
        return typed(QStringLiteral("oracle.") + name + QLatin1Char('(') + list.join(QStringLiteral(", ")) + QLatin1Char(')'),
            dateUnitType(c));
    }
    QStringList list{c.writer.asNumber(a[0]).sql};
    // Here the second argument is a number of decimals, which PostgreSQL takes as an integer.
    if (a.size() > 1)
        list << wholeNumber(c.writer.asNumber(a[1]).sql);
    return typed(name + QLatin1Char('(') + list.join(QStringLiteral(", ")) + QLatin1Char(')'), FieldType::Float);
}

TypedSql writeReplace(const PgCall &c)
{
    const QStringList list = textArgs(c);
    // PostgreSQL's replace gives null when any argument is null, whereas Oracle reads a null
    // search text or replacement as empty. The first argument is left as it is, so a null there
    // still gives null.
    const QString with = c.args.size() > 2 ? call("COALESCE", {list[2], QStringLiteral("''")}) : QStringLiteral("''");
    return typed(noEmpty(call("replace", {list[0], call("COALESCE", {list[1], QStringLiteral("''")}), with})),
        FieldType::Text);
}

// Oracle's GREATEST and LEAST are null when any argument is; PostgreSQL's skip nulls.
TypedSql greatestOrLeast(const PgCall &c)
{
    std::vector<TypedSql> args = c.args;
    if (args.size() == 1)
        return args[0];
    // The first argument's type decides, as in Oracle: when it is a date, the others are compared
    // as dates too.
    if (isDateType(args[0].type))
        for (TypedSql &a : args)
            a = c.writer.asDate(a);
    // GREATEST(1, NULL, 3) is 3 in PostgreSQL. The tests put in front, 1 IS NULL OR NULL IS NULL
    // OR 3 IS NULL, make it null.
    QStringList nullTests;
    for (const TypedSql &a : args)
        nullTests << a.sql + QStringLiteral(" IS NULL");
    return typed(QStringLiteral("CASE WHEN %1 THEN NULL ELSE %2 END")
                     .arg(nullTests.join(QStringLiteral(" OR ")), call(c.target, sqlOf(args))),
        args[0].type);
}

// ADD_MONTHS, LAST_DAY, NEXT_DAY, MONTHS_BETWEEN: orafce's, over dates.
TypedSql dateFunction(const PgCall &c)
{
    // Arguments are replaced by position. The first is a date for all four functions; the second,
    // where there is one, is a date, a whole number of months or the name of a weekday, depending
    // on the function.
    QStringList list = sqlOf(c.args);
    list[0] = QStringLiteral("CAST(%1 AS oracle.date)").arg(c.writer.asDate(c.args[0]).sql);
    // Wrapped as strings for the comparison, because comparing the char pointers would compare
    // addresses.
    if (QLatin1String(c.target) == QLatin1String("oracle.months_between"))
        list[1] = QStringLiteral("CAST(%1 AS oracle.date)").arg(c.writer.asDate(c.args[1]).sql);
    else if (QLatin1String(c.target) == QLatin1String("oracle.add_months"))
        list[1] = wholeNumber(c.writer.asNumber(c.args[1]).sql);
    else if (c.args.size() > 1)
        list[1] = c.writer.asText(c.args[1]).sql;
    // MONTHS_BETWEEN has its type from the table. The others keep the first argument's date type,
    // or give Date when that argument is not known to be one.
    return typed(call(c.target, list), c.type != FieldType::Unknown ? c.type
            : isDateType(c.args[0].type)                             ? c.args[0].type
                                                                     : FieldType::Date);
}

TypedSql aggregate(const PgCall &c)
{
    const QString distinct = c.expr.distinct ? QStringLiteral("DISTINCT ") : QString();
    // The name itself is the function to call, so aggregate rows need no target. MIN and MAX have
    // no type in the table and take their argument's, so MAX over a date column stays a date.
    return typed(c.name.toLower() + QLatin1Char('(') + distinct + c.args[0].sql + QLatin1Char(')'),
        c.type == FieldType::Unknown ? c.args[0].type : c.type);
}

TypedSql writeConcat(const PgCall &c)
{
    QStringList list = textArgs(c);
    // PostgreSQL's concat skips nulls, which matches Oracle: CONCAT('a', NULL) gives a. Two nulls
    // give empty text, and noEmpty() turns that into null.
    return typed(noEmpty(call("concat", list)), FieldType::Text);
}

// LISTAGG([DISTINCT] value [, delimiter]) [WITHIN GROUP (ORDER BY keys)]: string_agg.
TypedSql writeListagg(const PgCall &c)
{
    const size_t keys = c.expr.orderKeys;
    // The sort keys stand at the end of args. LISTAGG(ename, ', ') WITHIN GROUP (ORDER BY sal
    // DESC) has three args and one key, so values is 2 and args[2] is the key. The limits in the
    // table include the keys, so the real count is checked here.
    const size_t values = c.args.size() - keys;
    if (values < 1 || values > 2)
        raiseOra(values < 1 ? 938 : 939, QStringLiteral("wrong number of arguments for function LISTAGG"));
    // string_agg cannot do without a delimiter, so a missing one is written as ''.
    QString sql = QStringLiteral("string_agg(") + (c.expr.distinct ? QStringLiteral("DISTINCT ") : QString())
        + c.writer.asText(c.args[0]).sql + QStringLiteral(", ")
        + (values > 1 ? c.writer.asText(c.args[1]).sql : QStringLiteral("''"));
    QStringList order;
    for (size_t k = 0; k < keys; ++k) {
        const unsigned char flags = c.expr.orderFlags[k];
        QString term = c.args[values + k].sql;
        if (flags & Expr::Descending)
            term += QStringLiteral(" DESC");
        // Without a flag nothing needs writing: PostgreSQL's default place for nulls is Oracle's,
        // last going up and first going down.
        if (flags & Expr::NullsFirst)
            term += QStringLiteral(" NULLS FIRST");
        else if (flags & Expr::NullsLast)
            term += QStringLiteral(" NULLS LAST");
        order << term;
    }
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return typed(noEmpty(sql + QLatin1Char(')')), FieldType::Text);
}

TypedSql passedOn(const PgCall &c)
{
    // The sort keys are in args as well and would go out as ordinary arguments.
    if (c.expr.orderKeys > 0)
        raiseUnsupported(QStringLiteral("%1 ... WITHIN GROUP").arg(c.name));
    return typed(Writer::identSql(c.expr.parts.front()) + QLatin1Char('(')
            + (c.expr.distinct ? QStringLiteral("DISTINCT ") : QString()) + sqlOf(c.args).join(QStringLiteral(", "))
            + QLatin1Char(')'),
        FieldType::Unknown);
}

// A row of the table. target must be set for the write functions that read it: same, numeric,
// text, greatestOrLeast and dateFunction. The others write the function's name themselves.
struct BuiltIn
{
    const char *name;
    size_t minArgs, maxArgs;
    TypedSql (*write)(const PgCall &);
    const char *target = nullptr;
    FieldType type = FieldType::Unknown;
};

// Names are in capitals because the lookup compares exactly. The write functions index args
// without testing its size, so minArgs has to cover the arguments they always read: writeNvl2
// reads three.
const BuiltIn builtIns[] = {
    {"NVL", 2, 2, writeNvl},
    {"NVL2", 3, 3, writeNvl2},
    {"COALESCE", 2, manyArgs, writeCoalesce},
    {"TO_CHAR", 1, 3, writeToChar},
    {"TO_DATE", 1, 3, writeToDate},
    {"TO_NUMBER", 1, 3, writeToNumber},
    {"TRUNC", 1, 2, truncOrRound},
    {"ROUND", 1, 2, truncOrRound},
    {"SUBSTR", 2, 3, text, "oracle.substr", FieldType::Text},
    {"UPPER", 1, 1, text, "upper", FieldType::Text},
    {"LOWER", 1, 1, text, "lower", FieldType::Text},
    {"INITCAP", 1, 1, text, "initcap", FieldType::Text},
    {"LPAD", 2, 3, text, "oracle.lpad", FieldType::Text},
    {"RPAD", 2, 3, text, "oracle.rpad", FieldType::Text},
    {"LENGTH", 1, 1, text, "length", FieldType::Float},
    {"INSTR", 2, 4, text, "oracle.instr", FieldType::Float},
    {"REPLACE", 2, 3, writeReplace},
    {"TRIM", 1, 2, text, "btrim", FieldType::Text},
    {"LTRIM", 1, 2, text, "ltrim", FieldType::Text},
    {"RTRIM", 1, 2, text, "rtrim", FieldType::Text},
    {"MOD", 2, 2, numeric, "mod", FieldType::Float},
    {"CEIL", 1, 1, numeric, "ceil", FieldType::Float},
    {"FLOOR", 1, 1, numeric, "floor", FieldType::Float},
    {"ABS", 1, 1, numeric, "abs", FieldType::Float},
    {"SIGN", 1, 1, numeric, "sign", FieldType::Float},
    {"GREATEST", 1, manyArgs, greatestOrLeast, "GREATEST"},
    {"LEAST", 1, manyArgs, greatestOrLeast, "LEAST"},
    {"ADD_MONTHS", 2, 2, dateFunction, "oracle.add_months"},
    {"LAST_DAY", 1, 1, dateFunction, "oracle.last_day"},
    {"NEXT_DAY", 2, 2, dateFunction, "oracle.next_day"},
    {"MONTHS_BETWEEN", 2, 2, dateFunction, "oracle.months_between", FieldType::Float},
    {"CHR", 1, 1, numeric, "chr", FieldType::Text},
    {"CONCAT", 2, 2, writeConcat},
    {"BITAND", 2, 2, numeric, "oracle.bitand", FieldType::Float},
    {"REMAINDER", 2, 2, numeric, "oracle.remainder", FieldType::Float},
    {"NANVL", 2, 2, same, "oracle.nanvl", FieldType::Float},
    {"LISTAGG", 1, manyArgs, writeListagg},
    {"MEDIAN", 1, 1, same, "oracle.median", FieldType::Float},
    {"REGEXP_LIKE", 2, 3, same, "oracle.regexp_like"},
    {"REGEXP_SUBSTR", 2, 6, text, "oracle.regexp_substr", FieldType::Text},
    {"REGEXP_INSTR", 2, 7, text, "oracle.regexp_instr", FieldType::Float},
    {"REGEXP_REPLACE", 2, 6, text, "oracle.regexp_replace", FieldType::Text},
    {"REGEXP_COUNT", 2, 4, text, "oracle.regexp_count", FieldType::Float},
    {"COUNT", 1, 1, aggregate, nullptr, FieldType::Float},
    {"SUM", 1, 1, aggregate, nullptr, FieldType::Float},
    {"AVG", 1, 1, aggregate, nullptr, FieldType::Float},
    {"MIN", 1, 1, aggregate},
    {"MAX", 1, 1, aggregate},
};

// Gives a pointer into the static table, or null when the name has no row.
const BuiltIn *findBuiltIn(const QString &name)
{
    for (const BuiltIn &b : builtIns)
        if (name == QLatin1String(b.name))
            return &b;
    return nullptr;
}
} // namespace

TypedSql PostgresWriter::builtIn(const Expr &e, const Scope &scope)
{
    // Must outlive invocation, which keeps a reference to it.
    const QString name = e.parts.front().text.toUpper();
    PgCall invocation{*this, e, name, arguments(e, scope)};
    const BuiltIn *entry = findBuiltIn(name);
    if (!entry)
        return passedOn(invocation);
    // Tested before the count, because the keys are part of args: MAX(x) with one sort key would
    // otherwise be reported as having too many arguments.
    if (e.orderKeys > 0 && name != QLatin1String("LISTAGG"))
        raiseUnsupported(QStringLiteral("%1 ... WITHIN GROUP").arg(name));
    requireArguments(name, invocation.args.size(), entry->minArgs, entry->maxArgs);
    invocation.target = entry->target;
    invocation.type = entry->type;
    return entry->write(invocation);
}

} // namespace db::oracle
