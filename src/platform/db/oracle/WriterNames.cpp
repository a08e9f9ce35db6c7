/*
 * Writes the names of a translated statement and decides what each name in an expression refers
 * to. column() is the way in for a name: it tries the date words, then the sources of the scope
 * and its outer scopes through resolveColumn(), then refuses pseudo-columns and sequences, and
 * last takes schema-qualified names as routine calls. That order matters, because a real column
 * has to win over a pseudo-column or a routine of the same name. Types come from the scope's
 * column lists or from the Dictionary, whose callbacks may be unset; without a type callback the
 * type is FieldType::Unknown.
 */
#include "OraError.h"
#include "Writer.h"

#include <QRegularExpression>

// Names: identifiers and comments as written, Oracle's names of unaliased columns, column
// references resolved against the FROM lists, and calls of the ERP's routines.
namespace db::oracle {

bool isDateType(FieldType t)
{
    return t == FieldType::Date || t == FieldType::DateTime;
}

bool isNumberType(FieldType t)
{
    return t == FieldType::Float || t == FieldType::Integer;
}

Writer::Writer(const QString &sql, const std::vector<Token> &tokens, const Dictionary &dictionary)
    : m_sql(sql), m_tokens(tokens), m_dictionary(dictionary)
{ }

QString Writer::identSql(const Ident &ident)
{
    // A bare name of letters, digits and underscores goes out as written. Everything else is
    // quoted with inner quotes doubled: a"b becomes "a""b", and an unquoted EMP$X becomes "EMP$X".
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
    // "*/" inside would end the comment, and the rest would be read as SQL; "/*" inside would open a
    // nested one on a server that nests them (PostgreSQL), and SQL after it would be read as comment.
    QString safe;
    safe.reserve(body.size() + 8);
    for (qsizetype i = 0; i < body.size(); ++i) {
        safe += body.at(i);
        const QChar next = i + 1 < body.size() ? body.at(i + 1) : QChar();
        if ((body.at(i) == QLatin1Char('*') && next == QLatin1Char('/'))
            || (body.at(i) == QLatin1Char('/') && next == QLatin1Char('*')))
            safe += QLatin1Char(' ');
    }
    return QStringLiteral("/*") + safe + QStringLiteral(" */");
}

Writer::Nesting::Nesting(Writer &writer) : m_writer(writer)
{
    // A level of the tree may take a few levels of the writer's recursion.
    if (++m_writer.m_depth > 4 * maxNestingDepth) {
        // A constructor that throws never gets its destructor run, so the level is taken back here
        // before the raise.
        --m_writer.m_depth;
        raiseUnsupported(QStringLiteral("nesting deeper than %1 levels").arg(maxNestingDepth));
    }
}

QString Writer::nameSql(const std::vector<Ident> &parts) const
{
    QStringList out;
    for (const Ident &part : parts)
        out << ident(part);
    return out.join(QLatin1Char('.'));
}

QString Writer::oracleName(const Expr &e) const
{
    // Oracle names an unaliased expression by its text, in capitals, without blanks.
    QString name;
    // The range includes lastToken. Joining the tokens drops the blanks between them: nvl( a, 1 )
    // gives NVL(A,1), while a quoted name keeps its case.
    for (int i = e.firstToken; i <= e.lastToken && i < int(m_tokens.size()); ++i) {
        const Token &t = m_tokens[size_t(i)];
        if (t.kind == Token::Kind::QuotedIdent)
            name += t.text;
        else
            name += m_sql.mid(t.pos, t.end - t.pos).toUpper();
    }
    return name;
}

TypedSql Writer::literalText(const QString &text)
{
    TypedSql out;
    if (text.isEmpty()) { // Oracle's '' is NULL
        out.sql = QStringLiteral("NULL");
        out.nullLiteral = true;
        return out;
    }
    out.sql = QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    out.type = FieldType::Text;
    // Marks the SQL as a literal whose text is known now, which is what allows a date model to be
    // inspected and rewritten.
    out.textLiteral = true;
    return out;
}

bool Writer::isKnownSchema(const QString &name) const
{
    // SET ROLE runs as SYS.SET_ROLE, whoever implements it.
    return name.compare(QLatin1String("sys"), Qt::CaseInsensitive) == 0
        || (m_dictionary.isSchema && m_dictionary.isSchema(name));
}

int Writer::sourceOf(const Expr &column, const Scope &scope)
{
    const Resolved r = resolveColumn(column.parts, scope);
    // A column found in an enclosing query gives -1 as well, so for the join planner it belongs to
    // no table of this FROM list.
    return r.found && r.scope == &scope ? r.sourceIndex : -1;
}

// Searches the scope's sources in FROM order, then each outer scope, and stops at the first match.
// The result points into the scope chain and must not outlive it.
Writer::Resolved Writer::resolveColumn(const std::vector<Ident> &parts, const Scope &scope)
{
    auto same = [](const Ident &a, const QString &b) {
        return a.quoted ? a.text == b : a.text.compare(b, Qt::CaseInsensitive) == 0;
    };
    auto columnIn = [&](const Source &source, const Ident &column, FieldType &type) {
        // A known list is final: a name missing from it is not in the source, and the dictionary
        // is not asked.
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
        type = m_dictionary.columnType ? m_dictionary.columnType(source.schema, source.table, column.text)
                                       : FieldType::Unknown;
        // Without a list, a known type is the only proof that the column exists, so a column of
        // unknown type counts as missing.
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
                    // The qualifier alone settles the match. If columnIn() fails, the type stays
                    // Unknown and the name is still written as a column, not taken for a routine.
                    columnIn(source, parts[1], type);
                    found = true;
                }
            } else if (parts.size() == 3 && !source.hasAlias && !source.derived) {
                // SCHEMA.TABLE.COLUMN fits only a table without an alias, since an alias hides the
                // table's name.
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
    // The dictionary is asked by the lower-case dotted name, hr.pkg.total for HR.Pkg.Total. Null
    // args give empty parentheses, and a null type skips the lookup.
    std::vector<QString> names;
    for (const Ident &part : parts)
        names.push_back(part.text.toLower());
    QStringList argSql;
    if (args)
        for (const ExprPtr &arg : *args)
            argSql << expr(*arg, scope).sql;
    if (type) {
        const QString dotted = QStringList(names.begin(), names.end()).join(QLatin1Char('.'));
        *type = m_dictionary.routineType ? m_dictionary.routineType(dotted) : FieldType::Unknown;
    }
    return routineName(names) + QLatin1Char('(') + argSql.join(QStringLiteral(", ")) + QLatin1Char(')');
}

TypedSql Writer::column(const Expr &e, const Scope &scope)
{
    TypedSql out;
    const Ident &last = e.parts.back();
    // In quotes such a word is an ordinary name. The five words share the one expression that
    // sysdate() gives.
    if (e.parts.size() == 1 && !last.quoted) {
        const QString word = last.text.toUpper();
        if (word == QLatin1String("SYSDATE") || word == QLatin1String("SYSTIMESTAMP")
            || word == QLatin1String("CURRENT_DATE") || word == QLatin1String("LOCALTIMESTAMP")
            || word == QLatin1String("CURRENT_TIMESTAMP"))
            return sysdate();
    }
    const Resolved r = resolveColumn(e.parts, scope);
    if (r.found) {
        out.sql = nameSql(e.parts);
        out.type = r.type;
        return out;
    }
    // Tested only after the lookup has failed, so a derived table's own column called LEVEL still
    // works.
    if (e.parts.size() == 1 && !last.quoted) {
        const QString word = last.text.toUpper();
        if (word == QLatin1String("ROWNUM") || word == QLatin1String("LEVEL"))
            raiseUnsupported(word);
    }
    if (e.parts.size() >= 2 && !last.quoted
        && (last.text.compare(QLatin1String("NEXTVAL"), Qt::CaseInsensitive) == 0
            || last.text.compare(QLatin1String("CURRVAL"), Qt::CaseInsensitive) == 0))
        raiseUnsupported(QStringLiteral("sequence %1").arg(last.text.toUpper()));
    // Two parts need SYS or a schema the dictionary knows; three parts that matched no source are
    // taken as a routine without asking.
    if ((e.parts.size() == 2 && isKnownSchema(e.parts[0].text)) || e.parts.size() == 3) {
        // SCHEMA.FUNCTION or SCHEMA.PACKAGE.ROUTINE without parentheses: a call of the ERP's routine.
        out.sql = routineCall(e.parts, nullptr, scope, &out.type);
        return out;
    }
    if (e.parts.size() > 3)
        raiseOra(904, QStringLiteral("\"%1\": invalid identifier").arg(oracleName(e)));
    out.sql = nameSql(e.parts); // the target reports what does not exist
    return out;
}

} // namespace db::oracle
