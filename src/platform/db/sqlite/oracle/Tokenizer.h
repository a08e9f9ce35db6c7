#pragma once

#include <QString>
#include <vector>

namespace db::sqlite::oracle {

struct Token
{
    enum class Kind { Word, QuotedIdent, String, Number, Bind, Symbol, Comment, End };
    Kind kind = Kind::End;
    QString text; // words as written; strings and quoted identifiers without their quotes, unescaped
    int pos = 0;  // offset in the statement text
    int end = 0;  // offset just after the token

    bool isWord(const char *upperWord) const;
    bool isSymbol(const char *symbol) const;
};

// Splits Oracle SQL into tokens; whitespace is dropped, comments are kept as tokens.
// Throws ORA-01756 for an unterminated string literal.
std::vector<Token> tokenize(const QString &sql);

} // namespace db::sqlite::oracle
