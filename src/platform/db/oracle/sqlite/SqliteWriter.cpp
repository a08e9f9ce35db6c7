#include "SqliteWriter.h"

#include "../OraError.h"

#include <QStringList>

// What the embedded engine needs besides the shared walk: dates as ISO text handled by the
// dialect's functions, || over nulls, a one-row DUAL and the routines' quoted dotted names.
namespace db::oracle {

TypedSql SqliteWriter::asDate(const TypedSql &value)
{
    if (isDateType(value.type) || value.nullLiteral)
        return value;
    TypedSql out = value;
    out.type = FieldType::Date;
    if (value.textLiteral || value.type == FieldType::Text)
        out.sql = QStringLiteral("ora_to_date(%1)").arg(value.sql);
    else if (value.bind || value.type == FieldType::Unknown)
        out.sql = QStringLiteral("ora_param_date(%1)").arg(value.sql);
    else
        return value; // a number: SQLite compares it as it is, Oracle would refuse
    out.textLiteral = out.bind = false;
    return out;
}

TypedSql SqliteWriter::asText(const TypedSql &value)
{
    if (!isDateType(value.type))
        return value;
    TypedSql out;
    out.sql = QStringLiteral("ora_to_char_date(%1)").arg(value.sql);
    out.type = FieldType::Text;
    return out;
}

TypedSql SqliteWriter::sysdate()
{
    TypedSql out;
    out.sql = QStringLiteral("ora_sysdate()");
    out.type = FieldType::DateTime;
    return out;
}

QString SqliteWriter::dualSql(const Ident &alias)
{
    // SQLite has no DUAL: a one-row table of the same shape.
    return QStringLiteral("(SELECT 'X' AS DUMMY) ") + identSql(alias);
}

QString SqliteWriter::routineName(const std::vector<QString> &parts)
{
    // Registered under the dotted name, so called quoted; a quote inside is doubled like any other.
    return identSql(Ident{QStringList(parts.begin(), parts.end()).join(QLatin1Char('.')), true});
}

// The operation inside sql when sql is exactly one checked arithmetic, "ora_chk(...)", else sql. A
// part of a chain needs no parentheses: the parsed tree already follows the operators' precedence,
// and a parenthesised part keeps its own.
static QString uncheckedChainPart(const QString &sql)
{
    static const QString head = QStringLiteral("ora_chk(");
    if (!sql.startsWith(head) || !sql.endsWith(QLatin1Char(')')))
        return sql;
    int depth = 0;
    QChar quote;
    for (qsizetype i = head.size() - 1; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')') && --depth == 0) {
            return i == sql.size() - 1 ? sql.mid(head.size(), i - head.size()) : sql;
        }
    }
    return sql;
}

TypedSql SqliteWriter::arithmetic(const QString &op, TypedSql left, TypedSql right)
{
    TypedSql out;
    out.type = FieldType::Float;
    const bool leftDate = isDateType(left.type);
    const bool rightDate = isDateType(right.type);
    if (op == QLatin1String("+") && (leftDate || rightDate)) {
        if (leftDate && rightDate)
            raiseOra(975, QStringLiteral("date + date not allowed"));
        const TypedSql &date = leftDate ? left : right;
        const TypedSql &days = leftDate ? right : left;
        out.sql = QStringLiteral("ora_date_add(%1, %2)").arg(date.sql, days.sql);
        out.type = date.type;
        return out;
    }
    if (op == QLatin1String("-") && (leftDate || rightDate)) {
        if (leftDate && rightDate) {
            out.sql = QStringLiteral("ora_date_diff(%1, %2)").arg(left.sql, right.sql);
            return out;
        }
        if (!leftDate)
            raiseOra(932, QStringLiteral("inconsistent datatypes: expected NUMBER got DATE"));
        out.sql = QStringLiteral("ora_date_add(%1, -(%2))").arg(left.sql, right.sql);
        out.type = left.type;
        return out;
    }
    // The result is checked for overflow once at the end of a chain (a + b - c * d), whose parts
    // are written unchecked: SQLite's parser takes only a few dozen nested calls.
    const QString l = uncheckedChainPart(left.sql);
    const QString r = uncheckedChainPart(right.sql);
    if (op == QLatin1String("/")) {
        // SQLite divides integers as integers; Oracle's NUMBER keeps the fraction.
        out.sql = QStringLiteral("ora_chk(") + l + QStringLiteral(" * 1.0 / ora_divisor(") + r + QStringLiteral("))");
        return out;
    }
    out.sql = QStringLiteral("ora_chk(") + l + QLatin1Char(' ') + op + QLatin1Char(' ') + r + QLatin1Char(')');
    return out;
}

TypedSql SqliteWriter::concatenation(const std::vector<TypedSql> &operands)
{
    QStringList parts;
    for (const TypedSql &operand : operands)
        parts << operand.sql;
    // SQLite takes at most 127 arguments: longer chains nest, as a tree of calls no deeper than
    // needed (SQLite's parser takes only a few dozen nested calls).
    while (parts.size() > 100) {
        QStringList calls;
        for (qsizetype i = 0; i < parts.size(); i += 100)
            calls << QStringLiteral("ora_concat(") + parts.mid(i, 100).join(QStringLiteral(", ")) + QLatin1Char(')');
        parts = calls;
    }
    TypedSql out;
    out.sql = QStringLiteral("ora_concat(") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    out.type = FieldType::Text;
    return out;
}

QString SqliteWriter::sameOrBothNull(const QString &a, const QString &b)
{
    return a + QStringLiteral(" IS ") + b;
}

std::vector<QString> SqliteWriter::setRole(const QString &role, const QString &password)
{
    auto literal = [](QString text) {
        return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    };
    return {QStringLiteral("SELECT \"sys.set_role\"(%1, %2)")
                .arg(literal(role), password.isNull() ? QStringLiteral("NULL") : literal(password))};
}

} // namespace db::oracle
