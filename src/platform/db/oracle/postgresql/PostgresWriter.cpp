#include "PostgresWriter.h"

#include "../OraError.h"

#include <QRegularExpression>
#include <QStringList>

// What PostgreSQL needs besides the shared walk. Values compared, added or concatenated are made of
// one type first, as Oracle converts them implicitly and PostgreSQL does not.
namespace db::oracle {

namespace {
TypedSql typedAs(const QString &sql, FieldType type)
{
    TypedSql out;
    out.sql = sql;
    out.type = type;
    return out;
}

// "name" or "qualifier"."name", as the writer writes a column.
bool isColumnName(const QString &sql)
{
    static const QRegularExpression name(QStringLiteral("^\"(?:[^\"]|\"\")*\"(?:\\.\"(?:[^\"]|\"\")*\")*$"));
    return name.match(sql).hasMatch();
}

QString quoted(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}
} // namespace

TypedSql PostgresWriter::asDate(const TypedSql &value) const
{
    if (isDateType(value.type) || value.nullLiteral)
        return value;
    if (value.textLiteral || value.type == FieldType::Text)
        // Text read with the session's date format, as Oracle reads it.
        return typedAs(QStringLiteral("oracle.to_date(%1)").arg(value.sql), FieldType::Date);
    if (value.bind || value.type == FieldType::Unknown)
        // A parameter arrives as a timestamp, or as text in the session's DateStyle.
        return typedAs(QStringLiteral("CAST(%1 AS timestamp(0))").arg(value.sql), FieldType::Date);
    return value;
}

TypedSql PostgresWriter::asText(const TypedSql &value) const
{
    if (isDateType(value.type))
        // orafce writes a date with the session's format (orafce.nls_date_format).
        return typedAs(QStringLiteral("oracle.to_char(CAST(%1 AS timestamp))").arg(value.sql), FieldType::Text);
    if (isNumberType(value.type)) {
        // Oracle writes no trailing zeros and no zero before the point: 1.50 is 1.5, 0.5 is .5.
        const QString written = QStringLiteral("oracle.to_char(CAST(%1 AS numeric))").arg(value.sql);
        const QString noLeadingZero = QStringLiteral("regexp_replace(%1, '^(-?)0\\.', '\\1.')").arg(written);
        if (!isColumnName(value.sql))
            return typedAs(noLeadingZero, FieldType::Text);
        // Only a fraction can have a zero before its point, and the regular expression is most of
        // this conversion's cost per row; reading a column twice costs next to nothing.
        return typedAs(
            QStringLiteral("CASE WHEN %1 > -1 AND %1 < 1 THEN %2 ELSE %3 END").arg(value.sql, noLeadingZero, written),
            FieldType::Text);
    }
    if (value.bind || value.type == FieldType::Unknown)
        return typedAs(QStringLiteral("CAST(%1 AS text)").arg(value.sql), FieldType::Text);
    return value;
}

TypedSql PostgresWriter::asNumber(const TypedSql &value) const
{
    if (isNumberType(value.type) || value.nullLiteral || isDateType(value.type))
        return value;
    return typedAs(QStringLiteral("CAST(%1 AS numeric)").arg(value.sql), FieldType::Float);
}

TypedSql PostgresWriter::sysdate()
{
    return typedAs(QStringLiteral("LOCALTIMESTAMP(0)"), FieldType::DateTime);
}

QString PostgresWriter::ident(const Ident &name) const
{
    // Oracle keeps an unquoted name in capitals and PostgreSQL in small letters: a name in
    // capitals is the same name in small letters there. Always quoted, so that no word of
    // PostgreSQL's own (user, order, ...) is ever read as one.
    QString stored = name.normalized();
    if (stored == stored.toUpper())
        stored = stored.toLower();
    return identSql(Ident{stored, true});
}

QString PostgresWriter::unnamedDerivedAlias(size_t index) const
{
    // PostgreSQL 15 wants a name for every derived table; Oracle's can have none.
    return QStringLiteral("\"r206 derived %1\"").arg(index + 1);
}

QString PostgresWriter::dayOf(const TypedSql &date) const
{
    // orafce's date, first on the search path, keeps the time of day.
    return QStringLiteral("CAST(%1 AS pg_catalog.date)").arg(date.sql);
}

QString PostgresWriter::dayLiteral(const QDate &day) const
{
    return QStringLiteral("CAST('%1' AS pg_catalog.date)").arg(day.toString(Qt::ISODate));
}

QString PostgresWriter::dualSql(const Ident &alias)
{
    return QStringLiteral("(SELECT 'X' AS \"dummy\") ") + ident(alias);
}

QString PostgresWriter::routineName(const std::vector<QString> &parts)
{
    QStringList names;
    names << identSql(Ident{parts.front(), false});
    if (parts.size() == 1)
        return names.front();
    QStringList rest(parts.begin() + 1, parts.end());
    // PostgreSQL has schemas and functions, no packages: the package is part of the name.
    names << identSql(Ident{rest.join(QLatin1Char('$')), rest.size() > 1});
    return names.join(QLatin1Char('.'));
}

TypedSql PostgresWriter::arithmetic(const QString &op, TypedSql left, TypedSql right)
{
    const bool leftDate = isDateType(left.type);
    const bool rightDate = isDateType(right.type);
    if (leftDate && rightDate) {
        if (op != QLatin1String("-"))
            raiseOra(975, QStringLiteral("date + date not allowed"));
        // orafce: the days between, with their fraction.
        return typedAs(QStringLiteral("(CAST(%1 AS oracle.date) - CAST(%2 AS oracle.date))").arg(left.sql, right.sql),
            FieldType::Float);
    }
    if (leftDate || rightDate) {
        if (op == QLatin1String("-") && rightDate)
            raiseOra(932, QStringLiteral("inconsistent datatypes: expected NUMBER got DATE"));
        if (op != QLatin1String("+") && op != QLatin1String("-"))
            raiseOra(932, QStringLiteral("inconsistent datatypes: expected NUMBER got DATE"));
        const TypedSql &date = leftDate ? left : right;
        const TypedSql days = asNumber(leftDate ? right : left);
        return typedAs(QStringLiteral("(CAST(%1 AS oracle.date) %2 %3)").arg(date.sql, op, days.sql), date.type);
    }
    left = asNumber(left);
    right = asNumber(right);
    if (op == QLatin1String("/"))
        // Whole numbers divided keep the fraction, as Oracle's NUMBER does.
        return typedAs(QStringLiteral("CAST(%1 AS numeric) / %2").arg(left.sql, right.sql), FieldType::Float);
    return typedAs(left.sql + QLatin1Char(' ') + op + QLatin1Char(' ') + right.sql, FieldType::Float);
}

TypedSql PostgresWriter::concatenation(const std::vector<TypedSql> &operands)
{
    // Oracle's || skips nulls and gives null only when nothing is left, and '' is null.
    QStringList parts;
    for (const TypedSql &operand : operands)
        parts << (operand.nullLiteral ? QStringLiteral("CAST(NULL AS text)") : asText(operand).sql);
    while (parts.size() > 90) { // PostgreSQL takes at most 100 arguments
        QStringList calls;
        for (qsizetype i = 0; i < parts.size(); i += 90)
            calls << QStringLiteral("concat(") + parts.mid(i, 90).join(QStringLiteral(", ")) + QLatin1Char(')');
        parts = calls;
    }
    return typedAs(QStringLiteral("NULLIF(concat(") + parts.join(QStringLiteral(", ")) + QStringLiteral("), '')"),
        FieldType::Text);
}

QString PostgresWriter::sameOrBothNull(const QString &a, const QString &b)
{
    return a + QStringLiteral(" IS NOT DISTINCT FROM ") + b;
}

std::vector<QString> PostgresWriter::setRole(const QString &role, const QString &password)
{
    return {QStringLiteral("SELECT sys.set_role(%1, %2)")
                .arg(quoted(role), password.isNull() ? QStringLiteral("NULL") : quoted(password))};
}

} // namespace db::oracle
