#include "OraError.h"
#include "OuterJoinRewriter.h"
#include "Routines.h"
#include "Writer.h"

// Queries and statements: FROM lists (DUAL, derived tables, (+) joins), select lists named and
// typed as Oracle names and types them, ORDER BY with Oracle's place for nulls, DML and calls.
namespace db::sqlite::oracle {

namespace {
QString joinWord(TableRef::Join join)
{
    switch (join) {
    case TableRef::Join::Comma:
        return QStringLiteral(", ");
    case TableRef::Join::Inner:
        return QStringLiteral(" JOIN ");
    case TableRef::Join::Left:
        return QStringLiteral(" JOIN ");
    case TableRef::Join::Right:
        return QStringLiteral(" RIGHT JOIN ");
    case TableRef::Join::Full:
        return QStringLiteral(" FULL JOIN ");
    case TableRef::Join::Cross:
        return QStringLiteral(" CROSS JOIN ");
    }
    return QStringLiteral(", ");
}

// A condition joined to others with AND keeps its own meaning only when an OR in it is bracketed.
QString conjunctSql(const Expr &e, const QString &sql)
{
    if (e.kind == Expr::Kind::Binary && e.op == QLatin1String("OR"))
        return QLatin1Char('(') + sql + QLatin1Char(')');
    return sql;
}

bool sameName(const Ident &ident, const QString &name)
{
    return ident.quoted ? ident.text == name : ident.text.compare(name, Qt::CaseInsensitive) == 0;
}
} // namespace

void Writer::listColumns(Source &source)
{
    if (source.columnsKnown || source.derived || !m_tableColumns)
        return;
    for (const auto &[name, type] : m_tableColumns(source.schema, source.table))
        source.columns.push_back({name.toUpper(), type});
    source.columnsKnown = !source.columns.empty();
}

Source Writer::sourceFor(const TableRef &ref, const Scope *)
{
    Source source;
    if (ref.derived) {
        source.derived = true;
        source.alias = ref.alias;
        source.hasAlias = !ref.alias.isEmpty();
        return source; // columns filled by the caller, who writes the derived query
    }
    if (ref.name.size() > 2)
        raiseOra(933, QStringLiteral("SQL command not properly ended (near %1)").arg(nameSql(ref.name)));
    source.table = ref.name.back().text;
    if (ref.name.size() == 2)
        source.schema = ref.name.front().text;
    const bool isDual = ref.name.back().normalized() == QLatin1String("DUAL")
        && (source.schema.isEmpty() || source.schema.compare(QLatin1String("SYS"), Qt::CaseInsensitive) == 0);
    if (isDual) {
        source.dual = true;
        source.columns.push_back({QStringLiteral("DUMMY"), FieldType::Text});
        source.columnsKnown = true;
    }
    source.hasAlias = !ref.alias.isEmpty();
    source.alias = source.hasAlias ? ref.alias : ref.name.back();
    return source;
}

QString Writer::tableSql(const TableRef &ref, const Source &source, const Scope *)
{
    if (source.dual) // SQLite has no DUAL: a one-row table of the same shape
        return QStringLiteral("(SELECT 'X' AS DUMMY) ") + identSql(source.alias);
    QString sql = nameSql(ref.name);
    if (source.hasAlias)
        sql += QLatin1Char(' ') + identSql(ref.alias);
    return sql;
}

SelectSql Writer::core(const SelectCore &c, const Scope *outer, bool derived)
{
    Scope scope;
    scope.outer = outer;
    std::vector<QString> derivedSql(c.from.size());
    bool complete = true;
    for (size_t i = 0; i < c.from.size(); ++i) {
        const TableRef &ref = c.from[i];
        Source source = sourceFor(ref, outer);
        if (ref.derived) {
            // Oracle's inline views see no sibling of their FROM list, only the enclosing query.
            SelectSql inner = compoundSelect(*ref.derived, outer, true);
            derivedSql[i] = inner.sql;
            source.columns = inner.columns;
            source.columnsKnown = true;
        }
        scope.sources.push_back(std::move(source));
    }
    auto fromEntry = [&](size_t i) {
        const TableRef &ref = c.from[i];
        if (ref.derived) {
            QString sql = QLatin1Char('(') + derivedSql[i] + QLatin1Char(')');
            if (!ref.alias.isEmpty())
                sql += QLatin1Char(' ') + identSql(ref.alias);
            return sql;
        }
        return tableSql(ref, scope.sources[i], outer);
    };

    const OuterJoinPlan plan = planOuterJoins(c, [&](const Expr &column) { return sourceOf(column, scope); });
    QString from;
    QString where;
    bool reordered = false;
    if (!plan.used) {
        for (size_t i = 0; i < c.from.size(); ++i) {
            if (i > 0)
                from += joinWord(c.from[i].join);
            from += fromEntry(i);
            if (c.from[i].on)
                from += QStringLiteral(" ON ") + expr(*c.from[i].on, scope).sql;
        }
        if (c.where)
            where = expr(*c.where, scope).sql;
    } else {
        QStringList required;
        int expected = 0;
        for (int t : plan.required) {
            required << fromEntry(size_t(t));
            reordered = reordered || t != expected++;
        }
        from = required.join(QStringLiteral(", "));
        for (const auto &optional : plan.optional) {
            reordered = reordered || optional.table != expected++;
            QStringList on;
            for (const Expr *condition : optional.on)
                on << conjunctSql(*condition, expr(*condition, scope).sql);
            from += QStringLiteral(" LEFT JOIN ") + fromEntry(size_t(optional.table)) + QStringLiteral(" ON ")
                + on.join(QStringLiteral(" AND "));
        }
        QStringList conditions;
        for (const Expr *condition : plan.where)
            conditions << conjunctSql(*condition, expr(*condition, scope).sql);
        where = conditions.join(QStringLiteral(" AND "));
    }

    SelectSql out;
    QStringList items;
    for (const SelectItem &item : c.items) {
        if (item.star) {
            std::vector<size_t> which;
            for (size_t i = 0; i < scope.sources.size(); ++i) {
                const Source &s = scope.sources[i];
                if (item.starQualifier.isEmpty() || sameName(item.starQualifier, s.alias.normalized())
                    || sameName(item.starQualifier, s.alias.text))
                    which.push_back(i);
            }
            if (!item.starQualifier.isEmpty() && which.empty())
                raiseOra(904, QStringLiteral("\"%1\": invalid identifier").arg(item.starQualifier.normalized()));
            if (item.starQualifier.isEmpty() && !reordered) {
                items << QStringLiteral("*");
            } else if (item.starQualifier.isEmpty()) {
                // The joins moved tables: keep Oracle's column order, table by table as written.
                for (size_t i : which)
                    items << identSql(scope.sources[i].alias) + QStringLiteral(".*");
            } else {
                items << identSql(item.starQualifier) + QStringLiteral(".*");
            }
            for (size_t i : which) {
                listColumns(scope.sources[i]);
                if (!scope.sources[i].columnsKnown && complete) {
                    complete = false;
                    out.knownPrefix = out.columns.size();
                }
                for (const TypedColumn &column : scope.sources[i].columns)
                    out.columns.push_back(column);
            }
            continue;
        }
        const TypedSql value = expr(*item.expr, scope);
        QString name;
        QString sql = value.sql;
        if (!item.alias.isEmpty()) {
            name = item.alias.normalized();
            sql += QStringLiteral(" AS ") + identSql(item.alias);
        } else {
            const bool plainColumn = item.expr->kind == Expr::Kind::Column && value.sql == nameSql(item.expr->parts);
            name = plainColumn ? item.expr->parts.back().normalized() : oracleName(*item.expr);
            // Outer queries refer to a derived table's expression columns by Oracle's name.
            if (derived && !plainColumn)
                sql += QStringLiteral(" AS ") + identSql(Ident{name, true});
        }
        items << sql;
        out.columns.push_back({name, value.type});
    }
    out.columnsComplete = complete;

    QString sql = QStringLiteral("SELECT ");
    for (const QString &comment : c.leadingComments)
        sql += commentSql(comment) + QLatin1Char(' ');
    if (c.distinct)
        sql += QStringLiteral("DISTINCT ");
    sql += items.join(QStringLiteral(", "));
    if (!from.isEmpty())
        sql += QStringLiteral(" FROM ") + from;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!c.groupBy.empty()) {
        QStringList groups;
        for (const ExprPtr &g : c.groupBy)
            groups << expr(*g, scope).sql;
        sql += QStringLiteral(" GROUP BY ") + groups.join(QStringLiteral(", "));
    }
    if (c.having)
        sql += QStringLiteral(" HAVING ") + expr(*c.having, scope).sql;
    out.sql = sql;
    m_lastCoreScope = std::make_shared<Scope>(std::move(scope));
    return out;
}

SelectSql Writer::compoundSelect(const CompoundSelect &q, const Scope *outer, bool derived)
{
    const Nesting nesting(*this);
    SelectSql out;
    std::shared_ptr<Scope> firstScope;
    for (size_t i = 0; i < q.cores.size(); ++i) {
        SelectSql branch = core(q.cores[i], outer, derived);
        if (i == 0) {
            firstScope = m_lastCoreScope;
            out = std::move(branch);
            continue;
        }
        if (branch.columns.size() != out.columns.size())
            raiseOra(1789, QStringLiteral("query block has incorrect number of result columns"));
        for (size_t c = 0; c < out.columns.size(); ++c)
            if (out.columns[c].type == FieldType::Unknown)
                out.columns[c].type = branch.columns[c].type;
        out.columnsComplete = out.columnsComplete && branch.columnsComplete;
        out.sql += QLatin1Char(' ') + q.setOps[i - 1] + QLatin1Char(' ') + branch.sql;
    }
    if (!q.orderBy.empty()) {
        // A single SELECT orders by its FROM columns and its aliases; a compound one by the
        // columns of its result.
        Scope resultScope;
        resultScope.outer = outer;
        Source result;
        result.derived = true;
        result.columns = out.columns;
        resultScope.sources.push_back(result);
        const Scope &orderScope = q.cores.size() == 1 ? *firstScope : resultScope;
        QStringList terms;
        for (const OrderItem &item : q.orderBy) {
            QString term = expr(*item.expr, orderScope).sql;
            if (item.desc)
                term += QStringLiteral(" DESC");
            // Oracle puts nulls last going up and first going down.
            term += QStringLiteral(" NULLS ")
                + (item.nulls.isEmpty() ? (item.desc ? QStringLiteral("FIRST") : QStringLiteral("LAST")) : item.nulls);
            terms << term;
        }
        out.sql += QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
    }
    if (q.limit) {
        Scope limitScope;
        limitScope.outer = outer;
        out.sql += QStringLiteral(" LIMIT ") + expr(*q.limit, limitScope).sql;
        if (q.offset)
            out.sql += QStringLiteral(" OFFSET ") + expr(*q.offset, limitScope).sql;
    }
    return out;
}

std::vector<QString> Writer::dml(const ParsedStatement &st)
{
    TableRef ref;
    ref.name = st.table;
    ref.alias = st.alias;
    Scope scope;
    scope.sources.push_back(sourceFor(ref, nullptr));
    Source &target = scope.sources.front();
    if (target.dual)
        raiseOra(1031, QStringLiteral("insufficient privileges"));
    QString table = nameSql(st.table);
    if (!st.alias.isEmpty())
        table += QStringLiteral(" AS ") + identSql(st.alias);
    auto columnType = [&](const Ident &column) {
        return m_columnType ? m_columnType(target.schema, target.table, column.text) : FieldType::Unknown;
    };
    auto valueFor = [&](const Ident &column, const Expr &value) {
        const TypedSql typed = expr(value, scope);
        return isDateType(columnType(column)) ? asDate(typed).sql : typed.sql;
    };
    QString sql;
    switch (st.kind) {
    case ParsedStatement::Kind::Delete:
        sql = QStringLiteral("DELETE FROM ") + table;
        if (st.where)
            sql += QStringLiteral(" WHERE ") + expr(*st.where, scope).sql;
        break;
    case ParsedStatement::Kind::Update: {
        QStringList sets;
        for (const Assignment &a : st.assignments)
            sets << identSql(a.column) + QStringLiteral(" = ") + valueFor(a.column, *a.value);
        sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
        if (st.where)
            sql += QStringLiteral(" WHERE ") + expr(*st.where, scope).sql;
        break;
    }
    case ParsedStatement::Kind::Insert: {
        std::vector<Ident> columns = st.columns;
        if (columns.empty()) {
            listColumns(target);
            for (const TypedColumn &c : target.columns)
                columns.push_back(Ident{c.name, false});
        }
        sql = QStringLiteral("INSERT INTO ") + nameSql(st.table);
        if (!st.columns.empty()) {
            QStringList names;
            for (const Ident &c : st.columns)
                names << identSql(c);
            sql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        if (st.select) {
            sql += QLatin1Char(' ') + compoundSelect(*st.select, nullptr, false).sql;
            break;
        }
        QStringList rows;
        for (const auto &row : st.values) {
            if (!columns.empty() && row.size() != columns.size())
                raiseOra(row.size() < columns.size() ? 947 : 913,
                    row.size() < columns.size() ? QStringLiteral("not enough values")
                                                : QStringLiteral("too many values"));
            QStringList values;
            for (size_t i = 0; i < row.size(); ++i)
                values << (i < columns.size() ? valueFor(columns[i], *row[i]) : expr(*row[i], scope).sql);
            rows << QLatin1Char('(') + values.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        sql += QStringLiteral(" VALUES ") + rows.join(QStringLiteral(", "));
        break;
    }
    default:
        break;
    }
    return {sql};
}

std::vector<QString> Writer::statement(
    const ParsedStatement &st, std::vector<TypedColumn> *columns, bool *columnsComplete)
{
    switch (st.kind) {
    case ParsedStatement::Kind::Select: {
        SelectSql q = compoundSelect(*st.select, nullptr, false);
        m_statementKnownPrefix = q.knownPrefix;
        if (columns)
            *columns = std::move(q.columns);
        if (columnsComplete)
            *columnsComplete = q.columnsComplete;
        return {q.sql};
    }
    case ParsedStatement::Kind::Insert:
    case ParsedStatement::Kind::Update:
    case ParsedStatement::Kind::Delete:
        return dml(st);
    case ParsedStatement::Kind::Call: {
        // A procedure call becomes a SELECT of the routine registered under its dotted name.
        Scope none;
        const Expr &call = *st.call;
        return {QStringLiteral("SELECT ")
            + routineCall(call.parts, call.kind == Expr::Kind::Function ? &call.args : nullptr, none, nullptr)};
    }
    case ParsedStatement::Kind::Block: {
        std::vector<QString> out;
        for (const ParsedStatement &entry : st.body)
            for (QString &sql : statement(entry, nullptr, nullptr))
                out.push_back(std::move(sql));
        return out;
    }
    case ParsedStatement::Kind::SetRole: {
        auto literal = [](QString text) {
            return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        };
        return {QStringLiteral("SELECT \"sys.set_role\"(%1, %2)")
                    .arg(literal(st.role), st.password.isNull() ? QStringLiteral("NULL") : literal(st.password))};
    }
    case ParsedStatement::Kind::PassThrough:
    case ParsedStatement::Kind::Nothing:
        break;
    }
    return {};
}

} // namespace db::sqlite::oracle
