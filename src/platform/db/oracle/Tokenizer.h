#pragma once

#include <QString>
#include <vector>

namespace db::oracle {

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

// Splits Oracle SQL into tokens; blanks are dropped, comments are kept as tokens. Every Unicode
// blank (no-break space, ideographic space, ...) outside literals, quoted names and comments is a
// blank like a space; names and numbers are never made of them. Throws ORA-01756 for an
// unterminated string literal, ORA-00911 for a character that belongs to no token and for a NUL
// anywhere (SQLite would end the statement there).
std::vector<Token> tokenize(const QString &sql);

// True for what the tokenizer takes as a blank between tokens.
bool isBlank(QChar c);

// The text with every blank between `tokens` (of that text) that SQLite would not take as one
// written as a plain space: SQLite reads a no-break space as part of a name.
QString withPlainBlanks(const QString &sql, const std::vector<Token> &tokens);

} // namespace db::oracle
