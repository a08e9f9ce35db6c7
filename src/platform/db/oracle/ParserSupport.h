#pragma once

// Small pieces both halves of the parser share: statements (Parser.cpp), expressions (ParserExpr.cpp).

#include "Parser.h"

namespace db::oracle::parsing {
// Words that end an expression or a FROM entry, so they are never taken for an alias.
inline bool isReserved(const Token &t)
{
    static const char *const words[] = {"FROM", "WHERE", "GROUP", "ORDER", "HAVING", "UNION", "MINUS", "INTERSECT",
        "EXCEPT", "CONNECT", "START", "JOIN", "INNER", "LEFT", "RIGHT", "FULL", "CROSS", "NATURAL", "ON", "USING",
        "AND", "OR", "NOT", "SELECT", "INTO", "VALUES", "SET", "LIMIT", "OFFSET", "FOR", "WHEN", "THEN", "ELSE", "END",
        "IS", "IN", "LIKE", "BETWEEN", "AS", "ESCAPE", "RETURNING", "MODEL", "PIVOT", "UNPIVOT", "WINDOW", "FETCH",
        "DESC", "ASC", "NULLS"};
    if (t.kind != Token::Kind::Word)
        return false;
    for (const char *w : words)
        if (t.isWord(w))
            return true;
    return false;
}

inline ExprPtr make(Expr::Kind kind)
{
    return std::make_unique<Expr>(kind);
}
} // namespace db::oracle::parsing
