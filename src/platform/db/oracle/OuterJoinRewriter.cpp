/*
 * Sorts the conditions of a WHERE clause with (+) marks into LEFT JOINs and a remaining WHERE.
 * planOuterJoins() cuts the clause into its AND-ed parts with splitConjuncts(), and collect()
 * tells for each part which tables it marks and which others it names. rejectsNulls() then finds
 * marked tables whose outer join makes no difference, and a last loop puts the tables that stay
 * optional in join order. The helpers share no state: results go through their parameters into the
 * plan, and a combination that is not allowed raises an ORA error.
 */
#include "OuterJoinRewriter.h"

#include "OraError.h"

#include <set>

namespace db::oracle {

namespace {
// The parser refuses trees deeper than this already; the walks below check it again so that they
// stay safe for any tree.
void checkDepth(int depth)
{
    if (depth > maxNestingDepth + 1)
        raiseUnsupported(QStringLiteral("nesting deeper than %1 levels").arg(maxNestingDepth));
}

// `a = 1 AND (b = 2 AND c = 3)` gives three entries from left to right; `a = 1 AND (b = 2 OR c =
// 3)` gives two, the second still in its parentheses.
void splitConjuncts(const Expr *e, std::vector<const Expr *> &out, int depth = 0)
{
    checkDepth(depth);
    if (e->kind == Expr::Kind::Binary && e->op == QLatin1String("AND")) {
        splitConjuncts(e->args[0].get(), out, depth + 1);
        splitConjuncts(e->args[1].get(), out, depth + 1);
    } else if (e->kind == Expr::Kind::Paren && e->args[0]->kind == Expr::Kind::Binary
        && e->args[0]->op == QLatin1String("AND")) {
        splitConjuncts(e->args[0].get(), out, depth + 1);
    } else {
        out.push_back(e);
    }
}

bool hasMark(const Expr *e, int depth = 0)
{
    checkDepth(depth);
    if (e->kind == Expr::Kind::Column && e->outerJoin)
        return true;
    for (const ExprPtr &arg : e->args)
        if (hasMark(arg.get(), depth + 1))
            return true;
    return false;
}

// Walks one condition (not into subqueries) collecting the tables it names, marked or not.
void collect(const Expr *e, const std::function<int(const Expr &)> &sourceOf, std::set<int> &marked,
    std::set<int> &named, bool underOrOrIn, int depth = 0)
{
    checkDepth(depth);
    if (e->kind == Expr::Kind::Column) {
        const int source = sourceOf(*e);
        if (e->outerJoin) {
            if (underOrOrIn)
                raiseOra(1719, QStringLiteral("outer join operator (+) not allowed in operand of OR or IN"));
            if (source >= 0)
                marked.insert(source);
        } else if (source >= 0) {
            named.insert(source);
        }
        return;
    }
    // The flag is handed down to the operands, so a mark inside a function call below an OR is
    // refused as well.
    const bool orOrIn = underOrOrIn || (e->kind == Expr::Kind::Binary && e->op == QLatin1String("OR"))
        || e->kind == Expr::Kind::InList;
    for (const ExprPtr &arg : e->args)
        collect(arg.get(), sourceOf, marked, named, orOrIn, depth + 1);
}

const Expr *unwrap(const Expr *e)
{
    while (e->kind == Expr::Kind::Paren)
        e = e->args[0].get();
    return e;
}

// True when the condition cannot hold for a row where every column of `table` is null, so an
// outer join to that table gives the same rows as an inner join.
bool rejectsNulls(const Expr *e, int table, const std::function<int(const Expr &)> &sourceOf)
{
    e = unwrap(e);
    auto isColumnOf = [&](const Expr *operand) {
        operand = unwrap(operand);
        return operand->kind == Expr::Kind::Column && !operand->outerJoin && sourceOf(*operand) == table;
    };
    // A comparison with null is not true in SQL, so a bare column of the table on either side is
    // enough. A column inside a function does not count, because NVL(b.x, 0) = 0 holds for a null
    // x. False is the cautious answer: it leaves the outer join in place.
    switch (e->kind) {
    case Expr::Kind::Binary:
        if (e->op == QLatin1String("=") || e->op == QLatin1String("<>") || e->op == QLatin1String("<")
            || e->op == QLatin1String(">") || e->op == QLatin1String("<=") || e->op == QLatin1String(">="))
            return isColumnOf(e->args[0].get()) || isColumnOf(e->args[1].get());
        return false;
    case Expr::Kind::Like:
    case Expr::Kind::Between:
    case Expr::Kind::InList:
    case Expr::Kind::InQuery:
        // A negated form gives false: `b.x NOT IN (subquery)` holds even for a null x when the
        // subquery returns no rows.
        return !e->negated && isColumnOf(e->args[0].get());
    case Expr::Kind::IsNull:
        return e->negated && isColumnOf(e->args[0].get());
    default:
        return false;
    }
}
} // namespace

// The plan holds plain pointers into core.where, so the SelectCore must outlive it.
OuterJoinPlan planOuterJoins(const SelectCore &core, const std::function<int(const Expr &)> &sourceOf)
{
    OuterJoinPlan plan;
    if (!core.where || core.from.empty() || !hasMark(core.where.get()))
        return plan;
    for (const TableRef &ref : core.from)
        if (ref.join != TableRef::Join::Comma)
            raiseOra(25156, QStringLiteral("old style outer join (+) cannot be used with ANSI joins"));
    plan.used = true;

    std::vector<const Expr *> conjuncts;
    splitConjuncts(core.where.get(), conjuncts);
    const int tables = int(core.from.size());
    std::vector<std::vector<const Expr *>> onOf(static_cast<size_t>(tables));
    std::vector<std::set<int>> dependsOn(static_cast<size_t>(tables));
    std::vector<const Expr *> plain;
    for (const Expr *c : conjuncts) {
        std::set<int> marked, named;
        collect(c, sourceOf, marked, named, false);
        if (marked.empty()) {
            plain.push_back(c);
            continue;
        }
        if (marked.size() > 1)
            raiseOra(1468, QStringLiteral("a predicate may reference only one outer-joined table"));
        const int table = *marked.begin();
        onOf[size_t(table)].push_back(c);
        // A condition such as `b.x(+) = b.y` both marks and names b. Without the erase, b would
        // wait for itself in the ordering loop below.
        named.erase(table);
        dependsOn[size_t(table)].insert(named.begin(), named.end());
    }

    std::vector<bool> optional(size_t(tables), false);
    for (int t = 0; t < tables; ++t)
        optional[size_t(t)] = !onOf[size_t(t)].empty();
    // An unmarked condition that needs the table's columns makes its outer join an inner one:
    // the rows are the same, and the tables can then be joined in any order.
    for (int t = 0; t < tables; ++t) {
        if (!optional[size_t(t)])
            continue;
        for (const Expr *c : plain) {
            if (rejectsNulls(c, t, sourceOf)) {
                optional[size_t(t)] = false;
                break;
            }
        }
    }
    plan.where = plain;
    for (int t = 0; t < tables; ++t) {
        // For an inner join it makes no difference whether a condition stands in ON or WHERE, so a
        // table that is no longer optional hands its marked conditions to WHERE.
        if (!optional[size_t(t)]) {
            plan.required.push_back(t);
            for (const Expr *c : onOf[size_t(t)])
                plan.where.push_back(c);
        }
    }
    // A LEFT JOIN needs a table on its left. With `FROM b WHERE b.x(+) = 5` the only table is
    // marked, so it becomes required and its condition moves to WHERE.
    if (plan.required.empty()) {
        // Every table marked: the first one leads.
        optional[0] = false;
        plan.required.push_back(0);
        for (const Expr *c : onOf[0])
            plan.where.push_back(c);
    }
    // Optional tables after the tables their conditions name, in written order otherwise.
    std::vector<bool> placed(size_t(tables), false);
    for (int t : plan.required)
        placed[size_t(t)] = true;
    // Each pass places one table and starts again at index 0, so written order decides among the
    // tables that are ready. For `FROM a, b, c WHERE a.id = c.id(+) AND c.k = b.k(+)` the first
    // pass skips b, which waits for c, and places c; the second places b; the third finds nothing
    // pending.
    for (;;) {
        bool progress = false, pending = false;
        for (int t = 0; t < tables; ++t) {
            if (placed[size_t(t)])
                continue;
            pending = true;
            bool ready = true;
            for (int d : dependsOn[size_t(t)])
                if (!placed[size_t(d)])
                    ready = false;
            if (ready) {
                plan.optional.push_back({t, onOf[size_t(t)]});
                placed[size_t(t)] = true;
                progress = true;
                break;
            }
        }
        if (!pending)
            break;
        // Reached when the remaining tables wait for one another: with c unmarked, `a.x(+) = b.x
        // AND b.y(+) = a.y` leaves neither a nor b ready.
        if (!progress)
            raiseOra(1416, QStringLiteral("two tables cannot be outer-joined to each other"));
    }
    return plan;
}

} // namespace db::oracle
