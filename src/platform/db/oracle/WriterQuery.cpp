/*
 * Turns a parsed query into SQL for the target and records the names and types of its result
 * columns. compoundSelect() writes each branch with core(), which first has fromClause() fill a
 * Scope with the FROM sources and then writes the select list, grouping and HAVING against it.
 * Those later steps look names up in that Scope, so the FROM list has to come first. core() leaves
 * its Scope in m_lastCoreScope, where compoundSelect() picks it up for ORDER BY. Scopes link
 * outwards through outer, which lets a subquery see the enclosing query.
 */
#include "OraError.h"
#include "OuterJoinRewriter.h"
#include "Writer.h"

// Queries: FROM lists (DUAL, derived tables, (+) joins), select lists named and typed as Oracle
// names and types them, ORDER BY with Oracle's place for nulls.
namespace db::oracle {

namespace {
QString joinWord(TableRef::Join join)
{
    switch (join) {
    case TableRef::Join::Comma:
        return QStringLiteral(", ");
    case TableRef::Join::Inner:
        return QStringLiteral(" JOIN ");
    case TableRef::Join::Left:
        return QStringLiteral(" LEFT JOIN ");
    case TableRef::Join::Right:
        return QStringLiteral(" RIGHT JOIN ");
    case TableRef::Join::Full:
        return QStringLiteral(" FULL JOIN ");
    case TableRef::Join::Cross:
        return QStringLiteral(" CROSS JOIN ");
    }
    // Reached only by a value outside the enum, which is then treated as a comma.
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
    // The same rule as for columns: a quoted name must match exactly, an unquoted one in any case.
    return ident.quoted ? ident.text == name : ident.text.compare(name, Qt::CaseInsensitive) == 0;
}
} // namespace

void Writer::listColumns(Source &source)
{
    // Asks the dictionary only for a real table whose list is not there yet, so repeated calls do
    // not add the columns twice.
    if (source.columnsKnown || source.derived || !m_dictionary.tableColumns)
        return;
    for (const auto &[name, type] : m_dictionary.tableColumns(source.schema, source.table))
        source.columns.push_back({name.toUpper(), type});
    // An empty answer leaves the list unknown rather than known to be empty; otherwise every
    // column of the table would count as missing.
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
    // Only TABLE and SCHEMA.TABLE are accepted here.
    if (ref.name.size() > 2)
        raiseOra(933, QStringLiteral("SQL command not properly ended (near %1)").arg(nameSql(ref.name)));
    source.table = ref.name.back().text;
    if (ref.name.size() == 2)
        source.schema = ref.name.front().text;
    // DUAL is Oracle's one-row table only when bare or under SYS; HR.DUAL is an ordinary table.
    const bool isDual = ref.name.back().normalized() == QLatin1String("DUAL")
        && (source.schema.isEmpty() || source.schema.compare(QLatin1String("SYS"), Qt::CaseInsensitive) == 0);
    if (isDual) {
        source.dual = true;
        source.columns.push_back({QStringLiteral("DUMMY"), FieldType::Text});
        source.columnsKnown = true;
    }
    source.hasAlias = !ref.alias.isEmpty();
    // Without an alias the table's own name serves as one, so EMP.ENAME resolves. hasAlias
    // remembers that none was written, which also keeps SCHEMA.TABLE.COLUMN allowed.
    source.alias = source.hasAlias ? ref.alias : ref.name.back();
    return source;
}

QString Writer::tableSql(const TableRef &ref, const Source &source, const Scope *)
{
    if (source.dual)
        return dualSql(source.alias);
    QString sql = nameSql(ref.name);
    if (source.hasAlias)
        sql += QLatin1Char(' ') + ident(ref.alias);
    return sql;
}

Writer::FromSql Writer::fromClause(const SelectCore &c, Scope &scope, const Scope *outer)
{
    // Works in two passes: the first puts every source into the scope, the second writes the
    // conditions and joins. The join plan has to tell which table a column belongs to, so it needs
    // the complete scope. Inline views are written in the first pass, because their result columns
    // are part of it.
    std::vector<QString> derivedSql(c.from.size());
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
        // Entry i of scope.sources belongs to entry i of c.from; fromEntry() and the indexes in
        // the join plan rely on this.
        scope.sources.push_back(std::move(source));
    }
    auto fromEntry = [&](size_t i) {
        const TableRef &ref = c.from[i];
        if (ref.derived) {
            QString sql = QLatin1Char('(') + derivedSql[i] + QLatin1Char(')');
            if (!ref.alias.isEmpty())
                sql += QLatin1Char(' ') + ident(ref.alias);
            else if (const QString alias = unnamedDerivedAlias(i); !alias.isEmpty())
                sql += QLatin1Char(' ') + alias;
            return sql;
        }
        return tableSql(ref, scope.sources[i], outer);
    };

    FromSql out;
    const OuterJoinPlan plan = planOuterJoins(c, [&](const Expr &column) { return sourceOf(column, scope); });
    // With no plan in use, tables and conditions keep their written order and each ON stays with
    // its table.
    if (!plan.used) {
        for (size_t i = 0; i < c.from.size(); ++i) {
            if (i > 0)
                out.from += joinWord(c.from[i].join);
            out.from += fromEntry(i);
            if (c.from[i].on)
                out.from += QStringLiteral(" ON ") + expr(*c.from[i].on, scope).sql;
        }
        if (c.where)
            out.where = expr(*c.where, scope).sql;
        return out;
    }
    QStringList required;
    // Counts along the written order to notice a moved table. For FROM a, b, c with b optional,
    // the plan gives a and c, then b: c has index 2 where 1 is expected, so reordered is set.
    int expected = 0;
    for (int t : plan.required) {
        required << fromEntry(size_t(t));
        out.reordered = out.reordered || t != expected++;
    }
    // In standard SQL a comma binds looser than JOIN: in a, b LEFT JOIN c the ON can name b and c
    // but not a. The separator therefore matters to the conditions below.
    out.from = required.join(requiredTablesSeparator());
    for (const auto &optional : plan.optional) {
        out.reordered = out.reordered || optional.table != expected++;
        QStringList on;
        for (const Expr *condition : optional.on)
            on << conjunctSql(*condition, expr(*condition, scope).sql);
        out.from += QStringLiteral(" LEFT JOIN ") + fromEntry(size_t(optional.table)) + QStringLiteral(" ON ")
            + on.join(QStringLiteral(" AND "));
    }
    QStringList conditions;
    for (const Expr *condition : plan.where)
        conditions << conjunctSql(*condition, expr(*condition, scope).sql);
    // When the joins have used up the conditions this is empty, and core() then writes no WHERE.
    out.where = conditions.join(QStringLiteral(" AND "));
    return out;
}

QString Writer::selectItems(const SelectCore &c, Scope &scope, bool derived, bool reordered, SelectSql &out)
{
    // Two results grow side by side: the SQL of the list, and in out.columns a name and type for
    // each result column that can be told.
    QStringList items;
    bool complete = true;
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
                    items << ident(scope.sources[i].alias) + QStringLiteral(".*");
            } else {
                items << ident(item.starQualifier) + QStringLiteral(".*");
            }
            for (size_t i : which) {
                listColumns(scope.sources[i]);
                if (!scope.sources[i].columnsKnown && complete) {
                    complete = false;
                    // Columns after a table without a list have no sure position. In SELECT
                    // e.ename, t.*, 1 with no list for t, knownPrefix is 1: the first column is
                    // sure, while the 1 is recorded second although t's columns stand before it.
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
            sql += QStringLiteral(" AS ") + ident(item.alias);
        } else {
            // SYSDATE or a routine without parentheses is also parsed as a column. When its SQL
            // differs from its name it is treated as an expression, or an outer query could not
            // find it by name.
            const bool plainColumn = item.expr->kind == Expr::Kind::Column && value.sql == nameSql(item.expr->parts);
            name = plainColumn ? item.expr->parts.back().normalized() : oracleName(*item.expr);
            // Outer queries refer to a derived table's expression columns by Oracle's name.
            if (derived && !plainColumn)
                sql += QStringLiteral(" AS ") + ident(Ident{name, true});
        }
        items << sql;
        out.columns.push_back({name, value.type});
    }
    out.columnsComplete = complete;
    return items.join(QStringLiteral(", "));
}

SelectSql Writer::core(const SelectCore &c, const Scope *outer, bool derived)
{
    Scope scope;
    scope.outer = outer;
    const FromSql from = fromClause(c, scope, outer);
    SelectSql out;
    const QString items = selectItems(c, scope, derived, from.reordered, out);

    QString sql = QStringLiteral("SELECT ");
    for (const QString &comment : c.leadingComments)
        sql += commentSql(comment) + QLatin1Char(' ');
    if (c.distinct)
        sql += QStringLiteral("DISTINCT ");
    sql += items;
    if (!from.from.isEmpty())
        sql += QStringLiteral(" FROM ") + from.from;
    if (!from.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + from.where;
    if (!c.groupBy.empty()) {
        QStringList groups;
        for (const ExprPtr &g : c.groupBy)
            groups << expr(*g, scope).sql;
        sql += QStringLiteral(" GROUP BY ") + groups.join(QStringLiteral(", "));
    }
    if (c.having)
        sql += QStringLiteral(" HAVING ") + expr(*c.having, scope).sql;
    out.sql = sql;
    // Set last, because subqueries in the select list or in HAVING run core() themselves and would
    // overwrite it. scope is moved from here and must not be used afterwards.
    m_lastCoreScope = std::make_shared<Scope>(std::move(scope));
    return out;
}

SelectSql Writer::compoundSelect(const CompoundSelect &q, const Scope *outer, bool derived)
{
    // Held until the function returns, so each nested query counts as a level for as long as it is
    // being written.
    const Nesting nesting(*this);
    SelectSql out;
    std::shared_ptr<Scope> firstScope;
    for (size_t i = 0; i < q.cores.size(); ++i) {
        SelectSql branch = core(q.cores[i], outer, derived);
        if (i == 0) {
            // Taken at once, before the next branch's core() replaces it.
            firstScope = m_lastCoreScope;
            out = std::move(branch);
            continue;
        }
        if (branch.columns.size() != out.columns.size())
            raiseOra(1789, QStringLiteral("query block has incorrect number of result columns"));
        // The first branch names the result columns. A type it leaves unknown is filled in by the
        // first later branch that knows it.
        for (size_t c = 0; c < out.columns.size(); ++c)
            if (out.columns[c].type == FieldType::Unknown)
                out.columns[c].type = branch.columns[c].type;
        out.columnsComplete = out.columnsComplete && branch.columnsComplete;
        // setOps holds the words between the branches, so it has one entry fewer than cores: the
        // second branch uses setOps[0].
        out.sql += QLatin1Char(' ') + q.setOps[i - 1] + QLatin1Char(' ') + branch.sql;
    }
    if (!q.orderBy.empty()) {
        // A single SELECT orders by its FROM columns and its aliases; a compound one by the
        // columns of its result.
        Scope resultScope;
        resultScope.outer = outer;
        // The result stands in as a derived table without an alias, so ORDER BY finds the first
        // branch's column names only when they are unqualified.
        Source result;
        result.derived = true;
        result.columns = out.columns;
        resultScope.sources.push_back(result);
        out.sql += orderBy(q, q.cores.size() == 1 ? *firstScope : resultScope);
    }
    if (q.limit) {
        // LIMIT and OFFSET see the enclosing query but none of this query's own columns.
        Scope limitScope;
        limitScope.outer = outer;
        out.sql += QStringLiteral(" LIMIT ") + expr(*q.limit, limitScope).sql;
        if (q.offset)
            out.sql += QStringLiteral(" OFFSET ") + expr(*q.offset, limitScope).sql;
    }
    return out;
}

QString Writer::orderBy(const CompoundSelect &q, const Scope &orderScope)
{
    QStringList terms;
    for (const OrderItem &item : q.orderBy) {
        // The place of nulls is always written out, because SQLite by itself counts nulls as
        // smallest. ORDER BY sal DESC becomes sal DESC NULLS FIRST; a place given in the query is
        // passed on as it is.
        QString term = expr(*item.expr, orderScope).sql;
        if (item.desc)
            term += QStringLiteral(" DESC");
        // Oracle puts nulls last going up and first going down.
        term += QStringLiteral(" NULLS ")
            + (item.nulls.isEmpty() ? (item.desc ? QStringLiteral("FIRST") : QStringLiteral("LAST")) : item.nulls);
        terms << term;
    }
    return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

} // namespace db::oracle
