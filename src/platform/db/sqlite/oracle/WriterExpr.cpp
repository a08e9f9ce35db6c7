#include "OraError.h"
#include "Routines.h"
#include "Writer.h"

#include <QRegularExpression>

// Expressions: column references resolved against the FROM lists, operators typed the way
// Oracle types them (date arithmetic, || over nulls, text read as dates in comparisons).
namespace db::sqlite::oracle {

bool isDateType(FieldType t)
{
    return t == FieldType::Date || t == FieldType::DateTime;
}

bool isNumberType(FieldType t)
{
    return t == FieldType::Float || t == FieldType::Integer;
}

Writer::Writer(const QString &sql, const std::vector<Token> &tokens, const ColumnTypeLookup &columnType,
    const TableColumnsLookup &tableColumns)
    : m_sql(sql), m_tokens(tokens), m_columnType(columnType), m_tableColumns(tableColumns)
{ }

QString Writer::identSql(const Ident &ident)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!ident.quoted && plain.match(ident.text).hasMatch())
        return ident.text;
    QString text = ident.text;
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString Writer::commentSql(const QString &comment)
{
    QString body = comment.startsWith(QLatin1String("--")) ? comment.mid(2)
        : comment.startsWith(QLatin1String("/*")) && comment.endsWith(QLatin1String("*/")) && comment.size() >= 4
        ? comment.mid(2, comment.size() - 4)
        : comment;
    // "*/" inside would end the comment, and the rest would be read as SQL.
    body.replace(QLatin1String("*/"), QLatin1String("* /"));
    return QStringLiteral("/*") + body + QStringLiteral(" */");
}

Writer::Nesting::Nesting(Writer &writer) : m_writer(writer)
{
    // A level of the tree may take a few levels of the writer's recursion.
    if (++m_writer.m_depth > 4 * maxNestingDepth) {
        --m_writer.m_depth;
        raiseUnsupported(QStringLiteral("nesting deeper than %1 levels").arg(maxNestingDepth));
    }
}

QString Writer::nameSql(const std::vector<Ident> &parts)
{
    QStringList out;
    for (const Ident &part : parts)
        out << identSql(part);
    return out.join(QLatin1Char('.'));
}

QString Writer::oracleName(const Expr &e) const
{
    // Oracle names an unaliased expression by its text, in capitals, without blanks.
    QString name;
    for (int i = e.firstToken; i <= e.lastToken && i < int(m_tokens.size()); ++i) {
        const Token &t = m_tokens[size_t(i)];
        if (t.kind == Token::Kind::QuotedIdent)
            name += t.text;
        else
            name += m_sql.mid(t.pos, t.end - t.pos).toUpper();
    }
    return name;
}

TypedSql Writer::asDate(const TypedSql &value)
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

TypedSql Writer::asText(const TypedSql &value)
{
    if (!isDateType(value.type))
        return value;
    TypedSql out;
    out.sql = QStringLiteral("ora_to_char_date(%1)").arg(value.sql);
    out.type = FieldType::Text;
    return out;
}

// True for an expression whose value is a truth value: true, false or unknown (null).
static bool isCondition(const Expr &e)
{
    switch (e.kind) {
    case Expr::Kind::Binary:
        return e.op != QLatin1String("+") && e.op != QLatin1String("-") && e.op != QLatin1String("*")
            && e.op != QLatin1String("/") && e.op != QLatin1String("||");
    case Expr::Kind::Exists:
    case Expr::Kind::InList:
    case Expr::Kind::InQuery:
    case Expr::Kind::Between:
    case Expr::Kind::IsNull:
    case Expr::Kind::Like:
        return true;
    case Expr::Kind::Paren:
        return isCondition(*e.args[0]);
    default:
        return false;
    }
}

int Writer::sourceOf(const Expr &column, const Scope &scope)
{
    const Resolved r = resolveColumn(column.parts, scope);
    return r.found && r.scope == &scope ? r.sourceIndex : -1;
}

Writer::Resolved Writer::resolveColumn(const std::vector<Ident> &parts, const Scope &scope)
{
    auto same = [](const Ident &a, const QString &b) {
        return a.quoted ? a.text == b : a.text.compare(b, Qt::CaseInsensitive) == 0;
    };
    auto columnIn = [&](const Source &source, const Ident &column, FieldType &type) {
        if (source.derived || source.columnsKnown) {
            for (const TypedColumn &c : source.columns) {
                if (same(column, c.name)) {
                    type = c.type;
                    return true;
                }
            }
            return false;
        }
        if (source.dual)
            return column.text.compare(QLatin1String("DUMMY"), Qt::CaseInsensitive) == 0;
        type = m_columnType ? m_columnType(source.schema, source.table, column.text) : FieldType::Unknown;
        return type != FieldType::Unknown;
    };
    for (const Scope *s = &scope; s; s = s->outer) {
        for (size_t i = 0; i < s->sources.size(); ++i) {
            const Source &source = s->sources[i];
            FieldType type = FieldType::Unknown;
            bool found = false;
            if (parts.size() == 1) {
                found = columnIn(source, parts[0], type);
            } else if (parts.size() == 2) {
                if (same(parts[0], source.alias.normalized()) || same(parts[0], source.alias.text)) {
                    columnIn(source, parts[1], type);
                    found = true;
                }
            } else if (parts.size() == 3 && !source.hasAlias && !source.derived) {
                found = same(parts[0], source.schema) && same(parts[1], source.table);
                if (found)
                    columnIn(source, parts[2], type);
            }
            if (found)
                return Resolved{true, int(i), s, type};
        }
    }
    return Resolved{};
}

QString Writer::routineCall(
    const std::vector<Ident> &parts, const std::vector<ExprPtr> *args, const Scope &scope, FieldType *type)
{
    QStringList names;
    for (const Ident &part : parts)
        names << part.text.toLower();
    const QString dotted = names.join(QLatin1Char('.'));
    // Registered under the dotted name, so called quoted; a quote inside is doubled like any other.
    const QString quotedName = identSql(Ident{dotted, true});
    QStringList argSql;
    if (args)
        for (const ExprPtr &arg : *args)
            argSql << expr(*arg, scope).sql;
    if (type)
        *type = routineResultType(dotted);
    return quotedName + QLatin1Char('(') + argSql.join(QStringLiteral(", ")) + QLatin1Char(')');
}

TypedSql Writer::column(const Expr &e, const Scope &scope)
{
    TypedSql out;
    const Ident &last = e.parts.back();
    if (e.parts.size() == 1 && !last.quoted) {
        const QString word = last.text.toUpper();
        if (word == QLatin1String("SYSDATE") || word == QLatin1String("SYSTIMESTAMP")
            || word == QLatin1String("CURRENT_DATE") || word == QLatin1String("LOCALTIMESTAMP")
            || word == QLatin1String("CURRENT_TIMESTAMP")) {
            out.sql = QStringLiteral("ora_sysdate()");
            out.type = FieldType::DateTime;
            return out;
        }
    }
    const Resolved r = resolveColumn(e.parts, scope);
    if (r.found) {
        out.sql = nameSql(e.parts);
        out.type = r.type;
        return out;
    }
    if (e.parts.size() == 1 && !last.quoted) {
        const QString word = last.text.toUpper();
        if (word == QLatin1String("ROWNUM") || word == QLatin1String("LEVEL"))
            raiseUnsupported(word);
    }
    if (e.parts.size() >= 2 && !last.quoted
        && (last.text.compare(QLatin1String("NEXTVAL"), Qt::CaseInsensitive) == 0
            || last.text.compare(QLatin1String("CURRVAL"), Qt::CaseInsensitive) == 0))
        raiseUnsupported(QStringLiteral("sequence %1").arg(last.text.toUpper()));
    if ((e.parts.size() == 2 && isKnownSchema(e.parts[0].text)) || e.parts.size() == 3) {
        // SCHEMA.FUNCTION or SCHEMA.PACKAGE.ROUTINE without parentheses: a call of the ERP's routine.
        out.sql = routineCall(e.parts, nullptr, scope, &out.type);
        return out;
    }
    if (e.parts.size() > 3)
        raiseOra(904, QStringLiteral("\"%1\": invalid identifier").arg(oracleName(e)));
    out.sql = nameSql(e.parts); // SQLite reports what does not exist
    return out;
}

TypedSql Writer::comparison(const QString &op, TypedSql left, TypedSql right)
{
    if (isDateType(left.type) && !isDateType(right.type))
        right = asDate(right);
    else if (isDateType(right.type) && !isDateType(left.type))
        left = asDate(left);
    TypedSql out;
    out.sql = left.sql + QLatin1Char(' ') + op + QLatin1Char(' ') + right.sql;
    return out;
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

TypedSql Writer::arithmetic(const QString &op, TypedSql left, TypedSql right)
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

TypedSql Writer::concatenation(const Expr &e, const Scope &scope)
{
    // The parser makes a chain one node with every operand.
    QStringList parts;
    for (const ExprPtr &operand : e.args)
        parts << asText(expr(*operand, scope)).sql;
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

std::vector<TypedSql> Writer::arguments(const Expr &e, const Scope &scope)
{
    std::vector<TypedSql> out;
    for (const ExprPtr &arg : e.args)
        out.push_back(expr(*arg, scope));
    return out;
}

TypedSql Writer::expr(const Expr &e, const Scope &scope)
{
    const Nesting nesting(*this);
    TypedSql out;
    switch (e.kind) {
    case Expr::Kind::String:
        if (e.text.isEmpty()) { // Oracle's '' is NULL
            out.sql = QStringLiteral("NULL");
            out.nullLiteral = true;
            return out;
        }
        out.sql
            = QLatin1Char('\'') + QString(e.text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        out.type = FieldType::Text;
        out.textLiteral = true;
        return out;
    case Expr::Kind::Number:
        out.sql = e.text;
        out.type = FieldType::Float;
        return out;
    case Expr::Kind::Null:
        out.sql = QStringLiteral("NULL");
        out.nullLiteral = true;
        return out;
    case Expr::Kind::Bind:
        out.sql = QLatin1Char(':') + e.text;
        out.bind = true;
        return out;
    case Expr::Kind::Column:
        return column(e, scope);
    case Expr::Kind::Star:
        out.sql = QStringLiteral("*");
        return out;
    case Expr::Kind::Function:
        return function(e, scope);
    case Expr::Kind::Paren: {
        const TypedSql inner = expr(*e.args[0], scope);
        out = inner;
        // ((x)) says no more than (x), and SQLite's parser takes fewer levels of parentheses
        // than of anything else.
        out.sql = e.args[0]->kind == Expr::Kind::Paren ? inner.sql : QLatin1Char('(') + inner.sql + QLatin1Char(')');
        out.textLiteral = out.bind = false;
        return out;
    }
    case Expr::Kind::Unary: {
        if (e.op == QLatin1String("NOT")) {
            // NOT NOT c is c for a condition (true, false or unknown alike); SQLite's parser takes
            // fewer than a hundred NOTs in a row.
            const Expr *operand = &e;
            int nots = 0;
            while (operand->kind == Expr::Kind::Unary && operand->op == QLatin1String("NOT")) {
                operand = operand->args[0].get();
                ++nots;
            }
            if (!isCondition(*operand)) {
                operand = e.args[0].get();
                nots = 1;
            }
            const TypedSql arg = expr(*operand, scope);
            out.sql = nots % 2 ? QStringLiteral("NOT ") + arg.sql : arg.sql;
            return out;
        }
        // Apart, so that "- -1" never becomes "--1", a comment to the end of the line.
        out.sql = e.op + QLatin1Char(' ') + expr(*e.args[0], scope).sql;
        out.type = FieldType::Float;
        return out;
    }
    case Expr::Kind::Binary: {
        if (e.op == QLatin1String("||"))
            return concatenation(e, scope);
        TypedSql left = expr(*e.args[0], scope);
        TypedSql right = expr(*e.args[1], scope);
        if (e.op == QLatin1String("AND") || e.op == QLatin1String("OR")) {
            out.sql = left.sql + QLatin1Char(' ') + e.op + QLatin1Char(' ') + right.sql;
            return out;
        }
        if (e.op == QLatin1String("+") || e.op == QLatin1String("-") || e.op == QLatin1String("*")
            || e.op == QLatin1String("/"))
            return arithmetic(e.op, left, right);
        return comparison(e.op, left, right);
    }
    case Expr::Kind::Case: {
        QStringList parts{QStringLiteral("CASE")};
        size_t i = 0;
        TypedSql operand;
        if (e.hasOperand) {
            operand = expr(*e.args[0], scope);
            parts << operand.sql;
            i = 1;
        }
        const size_t pairsEnd = e.args.size() - (e.hasElse ? 1 : 0);
        FieldType type = FieldType::Unknown;
        for (; i + 1 < pairsEnd; i += 2) {
            TypedSql when = expr(*e.args[i], scope);
            if (e.hasOperand && isDateType(operand.type))
                when = asDate(when);
            const TypedSql then = expr(*e.args[i + 1], scope);
            if (type == FieldType::Unknown)
                type = then.type;
            parts << QStringLiteral("WHEN") << when.sql << QStringLiteral("THEN") << then.sql;
        }
        if (e.hasElse) {
            const TypedSql otherwise = expr(*e.args.back(), scope);
            if (type == FieldType::Unknown)
                type = otherwise.type;
            parts << QStringLiteral("ELSE") << otherwise.sql;
        }
        parts << QStringLiteral("END");
        out.sql = parts.join(QLatin1Char(' '));
        out.type = type;
        return out;
    }
    case Expr::Kind::Subquery: {
        const SelectSql q = compoundSelect(*e.select, &scope, false);
        out.sql = QLatin1Char('(') + q.sql + QLatin1Char(')');
        if (!q.columns.empty())
            out.type = q.columns.front().type;
        return out;
    }
    case Expr::Kind::Exists:
        out.sql = QStringLiteral("EXISTS (") + compoundSelect(*e.select, &scope, false).sql + QLatin1Char(')');
        return out;
    case Expr::Kind::InList: {
        const TypedSql left = expr(*e.args[0], scope);
        QStringList items;
        for (size_t i = 1; i < e.args.size(); ++i) {
            TypedSql item = expr(*e.args[i], scope);
            items << (isDateType(left.type) ? asDate(item) : item).sql;
        }
        out.sql = left.sql + (e.negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN ("))
            + items.join(QStringLiteral(", ")) + QLatin1Char(')');
        return out;
    }
    case Expr::Kind::InQuery:
        out.sql = expr(*e.args[0], scope).sql + (e.negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN ("))
            + compoundSelect(*e.select, &scope, false).sql + QLatin1Char(')');
        return out;
    case Expr::Kind::Between: {
        const TypedSql value = expr(*e.args[0], scope);
        TypedSql low = expr(*e.args[1], scope);
        TypedSql high = expr(*e.args[2], scope);
        if (isDateType(value.type)) {
            low = asDate(low);
            high = asDate(high);
        }
        out.sql = value.sql + (e.negated ? QStringLiteral(" NOT BETWEEN ") : QStringLiteral(" BETWEEN ")) + low.sql
            + QStringLiteral(" AND ") + high.sql;
        return out;
    }
    case Expr::Kind::IsNull:
        out.sql
            = expr(*e.args[0], scope).sql + (e.negated ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
        return out;
    case Expr::Kind::Like: {
        // LIKE compares text: a date is first written with the session's format.
        out.sql = asText(expr(*e.args[0], scope)).sql
            + (e.negated ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE "))
            + asText(expr(*e.args[1], scope)).sql;
        if (e.args.size() > 2)
            out.sql += QStringLiteral(" ESCAPE ") + expr(*e.args[2], scope).sql;
        return out;
    }
    }
    return out;
}

} // namespace db::sqlite::oracle
