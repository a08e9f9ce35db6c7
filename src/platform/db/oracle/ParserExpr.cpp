// Expressions: precedence climbing from OR down to primaries, names and calls.
#include "OraError.h"
#include "Parser.h"
#include "ParserSupport.h"

#include <algorithm>

namespace db::oracle {

using parsing::isReserved;
using parsing::make;

// Closes a node once its last token has been consumed: records the token span from first to here
// and derives the height from the children. The children must be finished already, because their
// heights are read, not computed. A leaf gets 1, a + b gets 2 and a + b + c gets 3, since each
// operator wraps the previous result. Ownership passes through and back to the caller.
ExprPtr Parser::finish(ExprPtr e, int first)
{
    e->firstToken = first;
    e->lastToken = lastIndex();
    // A subquery hangs on select, not args, so its height has to be counted separately; for other
    // nodes the pointer is null.
    int below = e->select ? e->select->height : 0;
    for (const ExprPtr &arg : e->args)
        below = std::max(below, arg->height);
    e->height = below + 1;
    checkHeight(e->height);
    return e;
}

// Entry point for a full expression, also used for parentheses, call arguments, CASE branches and
// IN lists. The guard counts recursion on the way down, before any node exists; the height check
// in finish only sees nodes already built.
ExprPtr Parser::parseExpr()
{
    const Nesting nesting(*this);
    return parseOr();
}

ExprPtr Parser::parseOr()
{
    const int first = index();
    ExprPtr left = parseAnd();
    // Folding in a loop makes the chain left-associative: a OR b OR c becomes (a OR b) OR c. Since
    // first stays at the start of a, the outer node's span covers the whole chain.
    while (acceptWord("OR")) {
        auto e = make(Expr::Kind::Binary);
        e->op = QStringLiteral("OR");
        e->args.push_back(std::move(left));
        e->args.push_back(parseAnd());
        left = finish(std::move(e), first);
    }
    return left;
}

ExprPtr Parser::parseAnd()
{
    const int first = index();
    ExprPtr left = parseNot();
    while (acceptWord("AND")) {
        auto e = make(Expr::Kind::Binary);
        e->op = QStringLiteral("AND");
        e->args.push_back(std::move(left));
        e->args.push_back(parseNot());
        left = finish(std::move(e), first);
    }
    return left;
}

ExprPtr Parser::parseNot()
{
    const int first = index();
    if (acceptWord("NOT")) {
        // NOT NOT x recurses here without passing through parseExpr, so this level has to be
        // counted on its own. The operand takes in a whole comparison, which makes NOT a = b mean
        // NOT (a = b).
        const Nesting nesting(*this);
        auto e = make(Expr::Kind::Unary);
        e->op = QStringLiteral("NOT");
        e->args.push_back(parseNot());
        return finish(std::move(e), first);
    }
    return parseComparison();
}

// Handles comparisons, IS NULL, LIKE, BETWEEN and IN at one precedence level. After each test the
// loop goes round with the result as the new left side, so a = b IS NULL parses as (a = b) IS
// NULL. Operands come from parseAdditive, which leaves AND, OR and NOT to the callers.
ExprPtr Parser::parseComparison()
{
    const int first = index();
    ExprPtr left = parseAdditive();
    for (;;) {
        const Token &t = peek();
        if (t.isSymbol("=") || t.isSymbol("<>") || t.isSymbol("!=") || t.isSymbol("^=") || t.isSymbol("<")
            || t.isSymbol(">") || t.isSymbol("<=") || t.isSymbol(">=")) {
            auto e = make(Expr::Kind::Binary);
            e->op = next().text;
            // The three spellings of inequality are folded into one, so users of the tree only
            // have to know <>.
            if (e->op == QLatin1String("!=") || e->op == QLatin1String("^="))
                e->op = QStringLiteral("<>");
            if (peek().isWord("ANY") || peek().isWord("ALL") || peek().isWord("SOME"))
                raiseUnsupported(QStringLiteral("%1 comparison").arg(peek().text.toUpper()));
            e->args.push_back(std::move(left));
            e->args.push_back(parseAdditive());
            left = finish(std::move(e), first);
            continue;
        }
        if (t.isWord("IS")) {
            next();
            auto e = make(Expr::Kind::IsNull);
            e->negated = acceptWord("NOT");
            expectWord("NULL");
            e->args.push_back(std::move(left));
            left = finish(std::move(e), first);
            continue;
        }
        bool negated = false;
        // Looks one token past NOT before consuming it, so NOT is taken only as part of NOT LIKE,
        // NOT IN or NOT BETWEEN. The flag then goes into the node itself instead of a Unary node
        // around it.
        if (t.isWord("NOT") && (peek(1).isWord("LIKE") || peek(1).isWord("IN") || peek(1).isWord("BETWEEN"))) {
            next();
            negated = true;
        }
        // The arguments are value, pattern and, only if ESCAPE was written, the escape expression;
        // the count of 2 or 3 tells the forms apart.
        if (acceptWord("LIKE")) {
            auto e = make(Expr::Kind::Like);
            e->negated = negated;
            e->args.push_back(std::move(left));
            e->args.push_back(parseAdditive());
            if (acceptWord("ESCAPE"))
                e->args.push_back(parseAdditive());
            left = finish(std::move(e), first);
            continue;
        }
        if (peek().isWord("LIKEC") || peek().isWord("LIKE2") || peek().isWord("LIKE4"))
            raiseUnsupported(peek().text.toUpper());
        if (acceptWord("BETWEEN")) {
            auto e = make(Expr::Kind::Between);
            e->negated = negated;
            e->args.push_back(std::move(left));
            // The bounds must not be parsed with parseExpr, which would swallow the separating
            // AND. In x BETWEEN 1 AND 2 AND y = 3 the bounds are 1 and 2, and the second AND is
            // left for parseAnd.
            e->args.push_back(parseAdditive());
            expectWord("AND");
            e->args.push_back(parseAdditive());
            left = finish(std::move(e), first);
            continue;
        }
        // The tested value is args[0] in both forms. A subquery goes into select, while list
        // elements follow from args[1] on, so x IN (1, 2) has three arguments. An empty list fails
        // in parseExpr, because the loop asks for an element first.
        if (acceptWord("IN")) {
            expectSymbol("(");
            ExprPtr e;
            if (peek().isWord("SELECT")) {
                e = make(Expr::Kind::InQuery);
                e->args.push_back(std::move(left));
                e->select = parseCompoundSelect();
            } else {
                e = make(Expr::Kind::InList);
                e->args.push_back(std::move(left));
                do
                    e->args.push_back(parseExpr());
                while (acceptSymbol(","));
            }
            expectSymbol(")");
            e->negated = negated;
            left = finish(std::move(e), first);
            continue;
        }
        if (negated)
            syntaxError();
        break;
    }
    return left;
}

ExprPtr Parser::parseAdditive()
{
    const int first = index();
    ExprPtr left = parseMultiplicative();
    // Concatenation shares its level with + and -, strictly left to right: a || b + c groups as (a
    // || b) + c.
    while (peek().isSymbol("+") || peek().isSymbol("-") || peek().isSymbol("||")) {
        if (peek().isSymbol("||") && left->kind == Expr::Kind::Binary && left->op == QLatin1String("||")) {
            // a || b || c is one node with every operand: long texts built piece by piece do not
            // nest one level per piece.
            next();
            left->args.push_back(parseMultiplicative());
            // The node gained an operand, so its span and height are computed again. For a || b ||
            // c the height stays 2, where nested nodes would reach 3. A parenthesised (a || b) ||
            // c is not merged, because its left side is a Paren node.
            left = finish(std::move(left), first);
            continue;
        }
        auto e = make(Expr::Kind::Binary);
        e->op = next().text;
        e->args.push_back(std::move(left));
        e->args.push_back(parseMultiplicative());
        left = finish(std::move(e), first);
    }
    return left;
}

ExprPtr Parser::parseMultiplicative()
{
    const int first = index();
    ExprPtr left = parseUnary();
    while (peek().isSymbol("*") || peek().isSymbol("/")) {
        auto e = make(Expr::Kind::Binary);
        e->op = next().text;
        e->args.push_back(std::move(left));
        e->args.push_back(parseUnary());
        left = finish(std::move(e), first);
    }
    return left;
}

// Signs bind tighter than * and /, so -a * b is (-a) * b. As with NOT, a run of signs such as - +
// - x recurses directly and needs its own nesting guard.
ExprPtr Parser::parseUnary()
{
    const int first = index();
    if (peek().isSymbol("-") || peek().isSymbol("+")) {
        const Nesting nesting(*this);
        auto e = make(Expr::Kind::Unary);
        e->op = next().text;
        e->args.push_back(parseUnary());
        return finish(std::move(e), first);
    }
    if (peek().isWord("PRIOR"))
        raiseUnsupported(QStringLiteral("PRIOR"));
    return parsePrimary();
}

// Picks the form of an operand from its first token. Each branch either returns a finished node or
// raises an error; whatever breaks out of the switch ends in ORA-00936 at the bottom, unless the
// check for unsupported words raises first.
ExprPtr Parser::parsePrimary()
{
    const int first = index();
    const Token &t = peek();
    switch (t.kind) {
    case Token::Kind::String: {
        auto e = make(Expr::Kind::String);
        e->text = next().text;
        return finish(std::move(e), first);
    }
    case Token::Kind::Number: {
        auto e = make(Expr::Kind::Number);
        e->text = next().text;
        return finish(std::move(e), first);
    }
    case Token::Kind::Bind: {
        auto e = make(Expr::Kind::Bind);
        e->text = next().text;
        return finish(std::move(e), first);
    }
    case Token::Kind::Symbol:
        if (acceptSymbol("(")) {
            ExprPtr e;
            if (peek().isWord("SELECT")) {
                e = make(Expr::Kind::Subquery);
                e->select = parseCompoundSelect();
            } else {
                // Parentheses stay in the tree as a node of their own. This keeps the written
                // grouping visible and stops parseAdditive from merging across them.
                e = make(Expr::Kind::Paren);
                e->args.push_back(parseExpr());
                if (peek().isSymbol(","))
                    raiseUnsupported(QStringLiteral("expression list"));
            }
            expectSymbol(")");
            return finish(std::move(e), first);
        }
        if (t.isSymbol("*"))
            raiseOra(936, QStringLiteral("missing expression"));
        break;
    case Token::Kind::Word:
        // NULL, CASE and EXISTS are not in the isReserved list, so they must be recognised before
        // the name branch below, which would read them as columns.
        if (t.isWord("NULL")) {
            next();
            return finish(make(Expr::Kind::Null), first);
        }
        if (t.isWord("CASE"))
            return parseCase();
        if (t.isWord("EXISTS")) {
            next();
            expectSymbol("(");
            auto e = make(Expr::Kind::Exists);
            e->select = parseCompoundSelect();
            expectSymbol(")");
            return finish(std::move(e), first);
        }
        // Only a string right after the word makes it a literal; otherwise DATE goes on as an
        // ordinary name. The same holds for TIMESTAMP, whereas INTERVAL is refused whatever
        // follows.
        if (t.isWord("DATE") && peek(1).kind == Token::Kind::String)
            raiseUnsupported(QStringLiteral("DATE literal"));
        if (t.isWord("TIMESTAMP") && peek(1).kind == Token::Kind::String)
            raiseUnsupported(QStringLiteral("TIMESTAMP literal"));
        if (t.isWord("INTERVAL"))
            raiseUnsupported(QStringLiteral("INTERVAL"));
        // LEFT and RIGHT are reserved because they can open a join, but where an operand is
        // expected they are let through as names.
        if (isReserved(t) && !t.isWord("LEFT") && !t.isWord("RIGHT") && !t.isWord("REPLACE"))
            break;
        return parseNameOrCall();
    case Token::Kind::QuotedIdent:
        return parseNameOrCall();
    default:
        break;
    }
    if (t.kind == Token::Kind::End)
        raiseOra(936, QStringLiteral("missing expression"));
    rejectUnsupportedWords();
    raiseOra(936, QStringLiteral("missing expression"));
}

// Arguments are laid out flat: the operand if any, then WHEN and THEN in pairs, then the ELSE
// value if any. CASE x WHEN 1 THEN 'a' ELSE 'b' END gives x, 1, 'a', 'b'. Two WHEN pairs also give
// four arguments, so a reader of args needs hasOperand and hasElse to tell them apart.
ExprPtr Parser::parseCase()
{
    const int first = index();
    expectWord("CASE");
    auto e = make(Expr::Kind::Case);
    if (!peek().isWord("WHEN")) {
        e->hasOperand = true;
        e->args.push_back(parseExpr());
    }
    if (!peek().isWord("WHEN"))
        syntaxError();
    while (acceptWord("WHEN")) {
        e->args.push_back(parseExpr());
        expectWord("THEN");
        e->args.push_back(parseExpr());
    }
    if (acceptWord("ELSE")) {
        e->hasElse = true;
        e->args.push_back(parseExpr());
    }
    expectWord("END");
    return finish(std::move(e), first);
}

// Reads the dotted name first and lets the tokens after it decide between a column, an outer-join
// column and a call.
ExprPtr Parser::parseNameOrCall()
{
    const int first = index();
    std::vector<Ident> parts = parseDottedName();
    if (peek().isSymbol(".") && peek(1).isSymbol("*"))
        raiseOra(936, QStringLiteral("missing expression"));
    // Oracle's outer-join mark: column(+)
    if (peek().isSymbol("(") && peek(1).isSymbol("+") && peek(2).isSymbol(")")) {
        // All three tokens were matched before any is consumed, so f(+1) still reaches the call
        // branch below.
        next();
        next();
        next();
        auto e = make(Expr::Kind::Column);
        e->parts = std::move(parts);
        e->outerJoin = true;
        return finish(std::move(e), first);
    }
    if (peek().isSymbol("(")) {
        next();
        auto e = make(Expr::Kind::Function);
        e->parts = std::move(parts);
        if (!peek().isSymbol(")")) {
            // ALL is the default and leaves no trace in the node; only DISTINCT sets a flag. With
            // f() this part is skipped and args stays empty.
            if (acceptWord("DISTINCT"))
                e->distinct = true;
            else
                acceptWord("ALL");
            if (peek().isSymbol("*")) {
                next();
                e->args.push_back(make(Expr::Kind::Star));
            } else {
                do {
                    e->args.push_back(parseExpr());
                    if (peek().isSymbol("=>"))
                        raiseUnsupported(QStringLiteral("named arguments (=>)"));
                    // Forms such as CAST(x AS type) or EXTRACT(YEAR FROM d) show themselves here,
                    // as a keyword following a complete argument.
                    if (peek().isWord("AS") || peek().isWord("FROM") || peek().isWord("USING"))
                        raiseUnsupported(
                            QStringLiteral("%1 (... %2 ...)").arg(e->parts.back().normalized(), peek().text.toUpper()));
                } while (acceptSymbol(","));
            }
        }
        expectSymbol(")");
        if (peek().isWord("WITHIN") && peek(1).isWord("GROUP")) {
            // An ordered aggregate: LISTAGG(...) WITHIN GROUP (ORDER BY keys).
            next();
            next();
            expectSymbol("(");
            expectWord("ORDER");
            expectWord("BY");
            do {
                // Sort keys are appended behind the call's own arguments, and orderKeys tells how
                // many of the last ones they are. LISTAGG(n, ',') WITHIN GROUP (ORDER BY a, b
                // DESC) ends with four arguments, orderKeys 2 and orderFlags 0 and Descending. The
                // flags must stay in step with the keys.
                e->args.push_back(parseExpr());
                unsigned char flags = acceptWord("DESC") ? Expr::Descending : 0;
                if (!flags)
                    acceptWord("ASC");
                // Without NULLS neither null flag is set, so an unstated null order remains
                // distinguishable from a stated one.
                if (acceptWord("NULLS")) {
                    if (acceptWord("FIRST"))
                        flags |= Expr::NullsFirst;
                    else if (acceptWord("LAST"))
                        flags |= Expr::NullsLast;
                    else
                        syntaxError();
                }
                e->orderFlags.push_back(flags);
                ++e->orderKeys;
            } while (acceptSymbol(","));
            expectSymbol(")");
        }
        if (peek().isWord("OVER") || peek().isWord("KEEP") || peek().isWord("WITHIN"))
            rejectUnsupportedWords();
        return finish(std::move(e), first);
    }
    auto e = make(Expr::Kind::Column);
    e->parts = std::move(parts);
    return finish(std::move(e), first);
}

} // namespace db::oracle
