#include "WriterSupport.h"

// DECODE: a CASE that compares like IS, so a null search value matches a null.
namespace db::oracle {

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
    writing::requireArguments(QStringLiteral("DECODE"), e.args.size(), 3, writing::manyArgs);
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
    if (subject.bind || subject.type == FieldType::Unknown) {
        // A subject of no known type compares as the first search value does, as Oracle converts it.
        for (size_t i = 1; i < pairsEnd; i += 2) {
            if (args[i].nullLiteral)
                continue;
            if (isNumberType(args[i].type))
                subject = toNumber(subject);
            else if (args[i].type == FieldType::Text)
                subject = toText(subject);
            break;
        }
    }
    auto search = [&](size_t i) {
        return isDateType(subject.type) ? toDate(args[i]).sql
            : isNumberType(subject.type) ? toNumber(args[i]).sql
                                         : args[i].sql;
    };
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
        generic += QStringLiteral(" WHEN %1 THEN %2").arg(sameOrBothNull(subject.sql, search(i)), args[i + 1].sql);
    out.sql = generic + otherwise + QStringLiteral(" END");
    return out;
}

} // namespace db::oracle
