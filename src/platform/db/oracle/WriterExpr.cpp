/*
 * Turns an expression tree into the target's SQL text from the leaves up, each piece carrying a
 * type and a few flags beside its text. Control enters at expr, which picks a family by the node's
 * kind; the families write their operands through expr again and then join the texts. The types
 * found below decide which operands get wrapped by toDate, toNumber or toText, which the target's
 * writer can override. The Scope passes down unchanged and becomes the outer scope of a nested
 * SELECT.
 */
#include "OraError.h"
#include "Writer.h"

// Expressions, one family at a time: literals and names, operators typed the way Oracle types
// them (date arithmetic, || over nulls, text read as dates in comparisons), CASE, subqueries and
// the predicates.
namespace db::oracle {

namespace {
// True for an expression whose value is a truth value: true, false or unknown (null).
bool isCondition(const Expr &e)
{
    switch (e.kind) {
    case Expr::Kind::Binary:
        // These five yield values; binary treats what is left as AND, OR or a comparison, so it
        // counts as a condition here.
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
        // False is the cautious answer: unary then keeps the NOTs as they stand instead of
        // cancelling them in pairs.
        return false;
    }
}
} // namespace

TypedSql Writer::expr(const Expr &e, const Scope &scope)
{
    // The operands of every family come back through expr, so this one counter covers their
    // recursion; its destructor counts down on each return and when something below throws.
    const Nesting nesting(*this);
    switch (e.kind) {
    case Expr::Kind::String:
    case Expr::Kind::Number:
    case Expr::Kind::Null:
    case Expr::Kind::Bind:
    case Expr::Kind::Column:
    case Expr::Kind::Star:
    case Expr::Kind::Paren:
        return leaf(e, scope);
    case Expr::Kind::Function:
        return function(e, scope);
    case Expr::Kind::Unary:
        return unary(e, scope);
    case Expr::Kind::Binary:
        return binary(e, scope);
    case Expr::Kind::Case:
        return caseExpr(e, scope);
    case Expr::Kind::Subquery:
    case Expr::Kind::Exists:
    case Expr::Kind::InQuery:
        return subquery(e, scope);
    case Expr::Kind::InList:
    case Expr::Kind::Between:
    case Expr::Kind::IsNull:
    case Expr::Kind::Like:
        return predicate(e, scope);
    }
    // The switch has no default, so a compiler that checks enum switches can point out a new kind
    // without a case. Such a kind would end here as empty SQL of type Unknown.
    return {};
}

TypedSql Writer::leaf(const Expr &e, const Scope &scope)
{
    TypedSql out;
    switch (e.kind) {
    case Expr::Kind::String:
        return literalText(e.text);
    case Expr::Kind::Number:
        out.sql = e.text;
        // Whole numbers too: 1 and 1.5 get the same type.
        out.type = FieldType::Float;
        return out;
    case Expr::Kind::Bind:
        out.sql = QLatin1Char(':') + e.text;
        // The type stays Unknown, so whatever the parameter is compared with decides its
        // conversion; predicate and decode look at this flag.
        out.bind = true;
        return out;
    case Expr::Kind::Column:
        return column(e, scope);
    case Expr::Kind::Star:
        out.sql = QStringLiteral("*");
        return out;
    case Expr::Kind::Paren: {
        const TypedSql inner = expr(*e.args[0], scope);
        // Type and nullLiteral carry over, so (NULL) as a DECODE search value is still taken as a
        // null. For ((x)) the inner node already gives "(x)" and the outer one passes it on as it
        // is.
        out = inner;
        // ((x)) says no more than (x), and SQLite's parser takes fewer levels of parentheses
        // than of anything else.
        out.sql = e.args[0]->kind == Expr::Kind::Paren ? inner.sql : QLatin1Char('(') + inner.sql + QLatin1Char(')');
        out.textLiteral = out.bind = false;
        return out;
    }
    default: // NULL
        out.sql = QStringLiteral("NULL");
        out.nullLiteral = true;
        return out;
    }
}

TypedSql Writer::unary(const Expr &e, const Scope &scope)
{
    TypedSql out;
    if (e.op == QLatin1String("NOT")) {
        // NOT NOT c is c for a condition (true, false or unknown alike); SQLite's parser takes
        // fewer than a hundred NOTs in a row.
        const Expr *operand = &e;
        int nots = 0;
        while (operand->kind == Expr::Kind::Unary && operand->op == QLatin1String("NOT")) {
            operand = operand->args[0].get();
            ++nots;
        }
        // For a plain value such as NOT NOT :x, dropping the pair would give the value itself and
        // not a truth value. Then just the outermost NOT is written here, and expr deals with the
        // next one.
        if (!isCondition(*operand)) {
            operand = e.args[0].get();
            nots = 1;
        }
        const TypedSql arg = expr(*operand, scope);
        // Three NOTs before a condition c leave nots = 3 and give "NOT c"; two give c alone.
        out.sql = nots % 2 ? QStringLiteral("NOT ") + arg.sql : arg.sql;
        return out;
    }
    // Apart, so that "- -1" never becomes "--1", a comment to the end of the line.
    out.sql = e.op + QLatin1Char(' ') + expr(*e.args[0], scope).sql;
    out.type = FieldType::Float;
    return out;
}

TypedSql Writer::binary(const Expr &e, const Scope &scope)
{
    if (e.op == QLatin1String("||")) {
        // The parser makes a chain one node with every operand.
        std::vector<TypedSql> operands;
        for (const ExprPtr &operand : e.args)
            operands.push_back(toText(expr(*operand, scope)));
        // The target's writer gets all operands at once, already as text, since how nulls join is
        // its concern.
        return concatenation(operands);
    }
    TypedSql left = expr(*e.args[0], scope);
    TypedSql right = expr(*e.args[1], scope);
    if (e.op == QLatin1String("AND") || e.op == QLatin1String("OR")) {
        TypedSql out;
        // No parentheses are added: (a OR b) AND c keeps its grouping because the tree holds a
        // Paren node that writes them. Dropping such nodes would change the meaning.
        out.sql = left.sql + QLatin1Char(' ') + e.op + QLatin1Char(' ') + right.sql;
        return out;
    }
    if (e.op == QLatin1String("+") || e.op == QLatin1String("-") || e.op == QLatin1String("*")
        || e.op == QLatin1String("/"))
        return arithmetic(e.op, left, right);
    return comparison(e.op, left, right);
}

TypedSql Writer::comparison(const QString &op, TypedSql left, TypedSql right)
{
    // At most one side is converted, and dates go before numbers: a date against a number or an
    // untyped parameter turns the other side into a date. Two sides of like type, or with neither
    // a date nor a number, stay as written.
    if (isDateType(left.type) && !isDateType(right.type))
        right = toDate(right);
    else if (isDateType(right.type) && !isDateType(left.type))
        left = toDate(left);
    else if (isNumberType(left.type) && !isNumberType(right.type))
        right = toNumber(right);
    else if (isNumberType(right.type) && !isNumberType(left.type))
        left = toNumber(left);
    TypedSql out;
    out.sql = left.sql + QLatin1Char(' ') + op + QLatin1Char(' ') + right.sql;
    return out;
}

TypedSql Writer::caseExpr(const Expr &e, const Scope &scope)
{
    QStringList parts{QStringLiteral("CASE")};
    size_t i = 0;
    TypedSql operand;
    if (e.hasOperand) {
        operand = expr(*e.args[0], scope);
        parts << operand.sql;
        i = 1;
    }
    // The arguments lie as [operand], WHEN, THEN, ..., [ELSE]. CASE x WHEN 1 THEN a ELSE b END has
    // four, so pairsEnd is 3: the pair at 1 and 2 is written, then i = 3 ends the loop.
    const size_t pairsEnd = e.args.size() - (e.hasElse ? 1 : 0);
    FieldType type = FieldType::Unknown;
    for (; i + 1 < pairsEnd; i += 2) {
        TypedSql when = expr(*e.args[i], scope);
        // Without an operand each WHEN is a condition of its own and must not be converted.
        if (e.hasOperand && isDateType(operand.type))
            when = toDate(when);
        const TypedSql then = expr(*e.args[i + 1], scope);
        // The first branch with a known type gives the CASE its type; THEN NULL has none, so a
        // later branch or the ELSE decides.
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
    TypedSql out;
    out.sql = parts.join(QLatin1Char(' '));
    out.type = type;
    return out;
}

// (SELECT ...), EXISTS (SELECT ...), x [NOT] IN (SELECT ...).
TypedSql Writer::subquery(const Expr &e, const Scope &scope)
{
    TypedSql out;
    if (e.kind == Expr::Kind::InQuery) {
        const QString value = expr(*e.args[0], scope).sql;
        // Passing this scope as the outer one lets the inner SELECT name columns of the query
        // around it.
        out.sql = value + (e.negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN ("))
            + compoundSelect(*e.select, &scope, false).sql + QLatin1Char(')');
        return out;
    }
    const SelectSql q = compoundSelect(*e.select, &scope, false);
    if (e.kind == Expr::Kind::Exists) {
        out.sql = QStringLiteral("EXISTS (") + q.sql + QLatin1Char(')');
    } else {
        out.sql = QLatin1Char('(') + q.sql + QLatin1Char(')');
        // A scalar subquery takes its first column's type, so one that selects a date is compared
        // as a date.
        if (!q.columns.empty())
            out.type = q.columns.front().type;
    }
    return out;
}

// IN (list), BETWEEN, IS NULL, LIKE.
TypedSql Writer::predicate(const Expr &e, const Scope &scope)
{
    TypedSql out;
    const QString no = e.negated ? QStringLiteral(" NOT") : QString();
    const TypedSql value = expr(*e.args[0], scope);
    if (e.kind == Expr::Kind::InList) {
        QStringList items;
        for (size_t i = 1; i < e.args.size(); ++i) {
            TypedSql item = expr(*e.args[i], scope);
            // The tested value alone sets the conversion, unlike in comparison, where either side
            // may. With a date on the left, each item goes through toDate; with an untyped value
            // the items stay as written.
            items << (isDateType(value.type) ? toDate(item) : isNumberType(value.type) ? toNumber(item) : item).sql;
        }
        out.sql = value.sql + no + QStringLiteral(" IN (") + items.join(QStringLiteral(", ")) + QLatin1Char(')');
    } else if (e.kind == Expr::Kind::Between) {
        TypedSql low = expr(*e.args[1], scope);
        TypedSql high = expr(*e.args[2], scope);
        if (isDateType(value.type)) {
            low = toDate(low);
            high = toDate(high);
        } else if (isNumberType(value.type)) {
            low = toNumber(low);
            high = toNumber(high);
        }
        out.sql = value.sql + no + QStringLiteral(" BETWEEN ") + low.sql + QStringLiteral(" AND ") + high.sql;
    } else if (e.kind == Expr::Kind::IsNull) {
        // A parameter alone has no type for the targets that need one: it is tested as text.
        out.sql = (value.bind ? toText(value) : value).sql + (e.negated ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
    } else {
        // LIKE compares text: a date is first written with the session's format.
        out.sql = toText(value).sql + no + QStringLiteral(" LIKE ") + toText(expr(*e.args[1], scope)).sql;
        // The third argument is there only when the statement gave an ESCAPE.
        if (e.args.size() > 2)
            out.sql += QStringLiteral(" ESCAPE ") + expr(*e.args[2], scope).sql;
    }
    return out;
}

std::vector<TypedSql> Writer::arguments(const Expr &e, const Scope &scope)
{
    // One result per argument in the same order: decode and daySearch index this list and e.args
    // side by side.
    std::vector<TypedSql> out;
    for (const ExprPtr &arg : e.args)
        out.push_back(expr(*arg, scope));
    return out;
}

TypedSql Writer::function(const Expr &e, const Scope &scope)
{
    // A quoted name goes this way even when it stands alone, so "DECODE" in quotes is a routine
    // and not the built-in.
    if (e.parts.size() > 1 || e.parts.front().quoted) {
        // SCHEMA.FUNCTION(...) or SCHEMA.PACKAGE.ROUTINE(...): the ERP's routine.
        TypedSql out;
        out.sql = routineCall(e.parts, &e.args, scope, &out.type);
        return out;
    }
    // DECODE is split off before builtIn because its CASE is built the same way for every target,
    // which supplies just the conversions and the null-matching test.
    if (e.parts.front().text.compare(QLatin1String("DECODE"), Qt::CaseInsensitive) == 0)
        return decode(e, scope);
    return builtIn(e, scope);
}

} // namespace db::oracle
