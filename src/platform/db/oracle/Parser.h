#pragma once

#include "Ast.h"
#include "Tokenizer.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db::oracle {

// Parses one Oracle statement (a query, DML, an anonymous block, SET ROLE) into its syntax tree.
// Statements of SQLite's own that Oracle does not have (CREATE, PRAGMA, ...) come back as
// PassThrough. Throws DatabaseError ("ORA-nnnnn: ...") on a syntax error or an unsupported construct.
class Parser
{
public:
    Parser(const QString &sql, std::vector<Token> tokens);
    ParsedStatement parseStatement();

    const std::vector<Token> &tokens() const { return m_tokens; }

private:
    const Token &peek(int ahead = 0) const;
    const Token &next();
    bool acceptWord(const char *word);
    bool acceptSymbol(const char *symbol);
    void expectWord(const char *word);
    void expectSymbol(const char *symbol);
    [[noreturn]] void syntaxError() const;
    int index() const { return m_pos; }
    int lastIndex() const;

    ParsedStatement parseBlock();
    ParsedStatement parseBlockEntry();
    ParsedStatement parseSetRole();
    ParsedStatement parseInsert();
    ParsedStatement parseUpdate();
    ParsedStatement parseDelete();
    CompoundSelectPtr parseCompoundSelect();
    SelectCore parseCore();
    void parseFrom(SelectCore &core);
    TableRef parseTableRef();
    std::vector<Ident> parseDottedName();
    Ident parseIdent();
    bool atAlias() const;
    void rejectUnsupportedWords() const;

    ExprPtr parseExpr();
    ExprPtr parseOr();
    ExprPtr parseAnd();
    ExprPtr parseNot();
    ExprPtr parseComparison();
    ExprPtr parseAdditive();
    ExprPtr parseMultiplicative();
    ExprPtr parseUnary();
    ExprPtr parsePrimary();
    ExprPtr parseCase();
    ExprPtr parseNameOrCall();
    ExprPtr finish(ExprPtr e, int first);

    // Counts one level of the parser's own recursion while alive; refuses past maxNestingDepth.
    class Nesting
    {
    public:
        explicit Nesting(Parser &parser);
        ~Nesting() { --m_parser.m_depth; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

    private:
        Parser &m_parser;
    };
    // Refuses a tree taller than maxNestingDepth; chains of operators grow one level per operator.
    static void checkHeight(int height);
    static int heightOf(const CompoundSelect &q);

    QString m_sql;
    std::vector<Token> m_tokens;               // without comments
    std::vector<QStringList> m_commentsBefore; // comments written just before each token
    int m_pos = 0;
    int m_depth = 0;
};

// Refuses, with ORA-03001, a statement nested deeper than maxNestingDepth.
[[noreturn]] void raiseTooDeep();

// True for a statement this layer leaves to the target as it is (DDL, PRAGMA, transactions, ...).
bool isTargetOnlyStatement(const std::vector<Token> &tokens);

} // namespace db::oracle
