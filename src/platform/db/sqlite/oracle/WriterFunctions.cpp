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
    requireArguments(QStringLiteral("DECODE"), e.args.size(), 3, 255);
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
    std::vector<TypedSql> args = arguments(e, scope);
    const size_t n = args.size();
    TypedSql out;
    auto textArgs = [&]() {
        QStringList list;
        for (const TypedSql &a : args)
            list << asText(a).sql;
        return list;
    };
    if (name == QLatin1String("NVL")) {
        requireArguments(name, n, 2, 2);
        if (isDateType(args[0].type))
            args[1] = asDate(args[1]);
        else if (isDateType(args[1].type))
            args[0] = asDate(args[0]);
        out.sql = call("IFNULL", sqlOf(args));
        out.type = firstKnown(args);
    } else if (name == QLatin1String("NVL2")) {
        requireArguments(name, n, 3, 3);
        out.sql
            = QStringLiteral("CASE WHEN %1 IS NOT NULL THEN %2 ELSE %3 END").arg(args[0].sql, args[1].sql, args[2].sql);
        out.type = firstKnown(args, 1);
    } else if (name == QLatin1String("COALESCE")) {
        requireArguments(name, n, 2, 255);
        out.sql = call("COALESCE", sqlOf(args));
        out.type = firstKnown(args);
    } else if (name == QLatin1String("TO_CHAR")) {
        requireArguments(name, n, 1, 3);
        const TypedSql &value = args[0];
        const QString model = n > 1 ? args[1].sql : QStringLiteral("NULL");
        if (isDateType(value.type))
            out.sql = call("ora_to_char_date", {value.sql, model});
        else if (isNumberType(value.type))
            out.sql = n > 1 ? call("ora_to_char_num", {value.sql, model}) : call("ora_to_char_num", {value.sql});
        else if (value.type == FieldType::Text && n == 1)
            out.sql = value.sql; // TO_CHAR of text is the text
        else
            out.sql = n > 1 ? call("ora_to_char", {value.sql, model}) : call("ora_to_char", {value.sql});
        out.type = FieldType::Text;
    } else if (name == QLatin1String("TO_DATE")) {
        requireArguments(name, n, 1, 3);
        if (isDateType(args[0].type))
            return args[0];
        out.sql = call("ora_to_date", {args[0].sql, n > 1 ? args[1].sql : QStringLiteral("NULL")});
        out.type = n > 1 && args[1].sql.contains(QLatin1String("HH"), Qt::CaseInsensitive) ? FieldType::DateTime
                                                                                           : FieldType::Date;
    } else if (name == QLatin1String("TO_NUMBER")) {
        requireArguments(name, n, 1, 1);
        out.sql = call("ora_to_number", {args[0].sql});
        out.type = FieldType::Float;
    } else if (name == QLatin1String("TRUNC")) {
        requireArguments(name, n, 1, 2);
        if (isDateType(args[0].type)) {
            // Stored dates begin with their day: cutting the text is the cheapest TRUNC.
            out.sql = n == 1 || isDayTruncation(args[1])
                ? call("substr", {args[0].sql, QStringLiteral("1"), QStringLiteral("10")})
                : call("ora_trunc_date", sqlOf(args));
            out.type = FieldType::Date;
        } else if (isNumberType(args[0].type)) {
            out.sql = call("ora_trunc_num", sqlOf(args));
            out.type = FieldType::Float;
        } else {
            out.sql = call("ora_trunc", sqlOf(args));
        }
    } else if (name == QLatin1String("ROUND")) {
        requireArguments(name, n, 1, 2);
        if (isDateType(args[0].type))
            raiseUnsupported(QStringLiteral("ROUND of a date"));
        out.sql = call("round", sqlOf(args));
        out.type = FieldType::Float;
    } else if (name == QLatin1String("SUBSTR")) {
        requireArguments(name, n, 2, 3);
        QStringList list = sqlOf(args);
        list[0] = asText(args[0]).sql;
        out.sql = call("ora_substr", list);
        out.type = FieldType::Text;
    } else if (name == QLatin1String("UPPER") || name == QLatin1String("LOWER") || name == QLatin1String("INITCAP")) {
        requireArguments(name, n, 1, 1);
        out.sql = call(name == QLatin1String("UPPER") ? "ora_upper"
                : name == QLatin1String("LOWER")      ? "ora_lower"
                                                      : "ora_initcap",
            textArgs());
        out.type = FieldType::Text;
    } else if (name == QLatin1String("LPAD") || name == QLatin1String("RPAD")) {
        requireArguments(name, n, 2, 3);
        out.sql = call(name == QLatin1String("LPAD") ? "ora_lpad" : "ora_rpad", textArgs());
        out.type = FieldType::Text;
    } else if (name == QLatin1String("LENGTH")) {
        requireArguments(name, n, 1, 1);
        out.sql = call("length", textArgs());
        out.type = FieldType::Float;
    } else if (name == QLatin1String("INSTR")) {
        requireArguments(name, n, 2, 2);
        out.sql = call("instr", textArgs());
        out.type = FieldType::Float;
    } else if (name == QLatin1String("REPLACE")) {
        requireArguments(name, n, 2, 3);
        QStringList list = textArgs();
        const QString with = n > 2 ? call("IFNULL", {list[2], QStringLiteral("''")}) : QStringLiteral("''");
        out.sql = call("NULLIF",
            {call("replace", {list[0], call("IFNULL", {list[1], QStringLiteral("''")}), with}), QStringLiteral("''")});
        out.type = FieldType::Text;
    } else if (name == QLatin1String("TRIM") || name == QLatin1String("LTRIM") || name == QLatin1String("RTRIM")) {
        requireArguments(name, n, 1, 2);
        // Oracle has no empty text: trimming everything away gives null.
        out.sql = call("NULLIF",
            {call(name == QLatin1String("TRIM")       ? "trim"
                     : name == QLatin1String("LTRIM") ? "ltrim"
                                                      : "rtrim",
                 textArgs()),
                QStringLiteral("''")});
        out.type = FieldType::Text;
    } else if (name == QLatin1String("MOD")) {
        requireArguments(name, n, 2, 2);
        out.sql = call("ora_mod", sqlOf(args));
        out.type = FieldType::Float;
    } else if (name == QLatin1String("CEIL") || name == QLatin1String("FLOOR")) {
        requireArguments(name, n, 1, 1);
        out.sql = call(name == QLatin1String("CEIL") ? "ora_ceil" : "ora_floor", sqlOf(args));
        out.type = FieldType::Float;
    } else if (name == QLatin1String("ABS") || name == QLatin1String("SIGN")) {
        requireArguments(name, n, 1, 1);
        out.sql = call(name == QLatin1String("ABS") ? "abs" : "sign", sqlOf(args));
        out.type = FieldType::Float;
    } else if (name == QLatin1String("GREATEST") || name == QLatin1String("LEAST")) {
        requireArguments(name, n, 1, 255);
        if (n == 1)
            return args[0];
        if (isDateType(args[0].type))
            for (TypedSql &a : args)
                a = asDate(a);
        out.sql = call(name == QLatin1String("GREATEST") ? "max" : "min", sqlOf(args));
        out.type = args[0].type;
    } else if (name == QLatin1String("ADD_MONTHS")) {
        requireArguments(name, n, 2, 2);
        out.sql = call("ora_add_months", {asDate(args[0]).sql, args[1].sql});
        out.type = isDateType(args[0].type) ? args[0].type : FieldType::Date;
    } else if (name == QLatin1String("LAST_DAY")) {
        requireArguments(name, n, 1, 1);
        out.sql = call("ora_last_day", {asDate(args[0]).sql});
        out.type = isDateType(args[0].type) ? args[0].type : FieldType::Date;
    } else if (name == QLatin1String("CHR")) {
        requireArguments(name, n, 1, 1);
        out.sql = call("char", sqlOf(args));
        out.type = FieldType::Text;
    } else if (name == QLatin1String("COUNT") || name == QLatin1String("SUM") || name == QLatin1String("AVG")) {
        requireArguments(name, n, 1, 1);
        out.sql = (name == QLatin1String("COUNT") ? QStringLiteral("count(") : name.toLower() + QLatin1Char('('))
            + (e.distinct ? QStringLiteral("DISTINCT ") : QString()) + args[0].sql + QLatin1Char(')');
        out.type = FieldType::Float;
    } else if (name == QLatin1String("MIN") || name == QLatin1String("MAX")) {
        requireArguments(name, n, 1, 1);
        out.sql = name.toLower() + QLatin1Char('(') + (e.distinct ? QStringLiteral("DISTINCT ") : QString())
            + args[0].sql + QLatin1Char(')');
        out.type = args[0].type;
    } else {
        // Anything else goes to SQLite as written; one it does not have is reported by name.
        static const char *const unsupported[]
            = {"LISTAGG", "REGEXP_LIKE", "REGEXP_SUBSTR", "REGEXP_REPLACE", "REGEXP_INSTR", "SYS_CONNECT_BY_PATH",
                "XMLAGG", "RANK", "DENSE_RANK", "ROW_NUMBER", "LAG", "LEAD", "MONTHS_BETWEEN"};
        for (const char *u : unsupported)
            if (name == QLatin1String(u))
                raiseUnsupported(QStringLiteral("function %1").arg(name));
        out.sql = Writer::identSql(e.parts.front()) + QLatin1Char('(')
            + (e.distinct ? QStringLiteral("DISTINCT ") : QString()) + sqlOf(args).join(QStringLiteral(", "))
            + QLatin1Char(')');
    }
    return out;
}

} // namespace db::sqlite::oracle
