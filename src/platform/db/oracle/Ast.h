#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace db::oracle {

// An identifier as Oracle reads it: unquoted ones are compared in upper case.
struct Ident
{
    QString text;
    bool quoted = false;

    QString normalized() const { return quoted ? text : text.toUpper(); }
    bool isEmpty() const { return text.isEmpty(); }
};

// How deep a statement may nest (parentheses, operators, calls, subqueries, chains of AND, OR, +
// and the like, each level counted): every walk over the tree recurses at most this deep, and the
// SQL written from it stays well within SQLite's own limit of 1,000 levels of expression.
inline constexpr int maxNestingDepth = 200;

struct CompoundSelect;
struct Expr;
using ExprPtr = std::unique_ptr<Expr>;
using CompoundSelectPtr = std::unique_ptr<CompoundSelect>;

struct Expr
{
    enum class Kind {
        String, // text
        Number, // text
        Null,
        Bind,     // text: the name after ':'
        Column,   // parts: [schema.][table.]column; outerJoin when marked (+)
        Star,     // parts: optional qualifier ("*" in COUNT(*) too)
        Function, // parts: dotted name; args; distinct; WITHIN GROUP keys last in args
        Unary,    // op: "-", "+", "NOT"; args[0]
        Binary,   // op: arithmetic, "||", comparison, "AND", "OR"; args[0], args[1] (every operand for "||")
        Case,     // args: [operand?] when/then pairs, [else]; hasOperand, hasElse
        Subquery, // select
        Exists,   // select
        InList,   // args[0] IN (args[1..]); negated
        InQuery,  // args[0] IN (select); negated
        Between,  // args[0] BETWEEN args[1] AND args[2]; negated
        IsNull,   // args[0] IS [NOT] NULL; negated
        Like,     // args[0] LIKE args[1] [ESCAPE args[2]]; negated
        Paren,    // args[0] (kept, so expression names read as written)
    };
    Kind kind;
    QString text;
    QString op;
    std::vector<Ident> parts;
    std::vector<ExprPtr> args;
    CompoundSelectPtr select;
    bool outerJoin = false;
    bool distinct = false;
    bool negated = false;
    bool hasOperand = false;
    bool hasElse = false;
    int firstToken = 0; // token range in the statement, for Oracle's names of unaliased columns
    int lastToken = 0;
    int height = 1; // levels of the tree below and including this node, subqueries included
    // WITHIN GROUP (ORDER BY ...): the last `orderKeys` args are the keys, each with its
    // direction and nulls in `orderFlags`.
    enum OrderFlag : unsigned char { Descending = 1, NullsFirst = 2, NullsLast = 4 };
    size_t orderKeys = 0;
    std::vector<unsigned char> orderFlags;

    explicit Expr(Kind k) : kind(k) { }
};

struct SelectItem
{
    ExprPtr expr; // null for a star
    bool star = false;
    Ident starQualifier;
    Ident alias;
};

struct TableRef
{
    enum class Join { Comma, Inner, Left, Right, Full, Cross };
    Join join = Join::Comma;
    std::vector<Ident> name; // [schema.]table; empty for a derived table
    CompoundSelectPtr derived;
    Ident alias;
    ExprPtr on;
};

struct OrderItem
{
    ExprPtr expr;
    bool desc = false;
    QString nulls; // "FIRST", "LAST" or empty (Oracle's default)
};

struct SelectCore
{
    QStringList leadingComments; // comments between SELECT and its first column, as written
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<TableRef> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
};

struct CompoundSelect
{
    std::vector<SelectCore> cores;
    std::vector<QString> setOps; // between cores: "UNION ALL", "UNION", "INTERSECT", "EXCEPT"
    std::vector<OrderItem> orderBy;
    ExprPtr limit; // SQLite's own LIMIT clause
    ExprPtr offset;
    int height = 1; // as Expr::height
};

struct Assignment
{
    Ident column;
    ExprPtr value;
};

// One statement of the Oracle dialect.
struct ParsedStatement
{
    enum class Kind { Select, Insert, Update, Delete, Call, Block, SetRole, PassThrough, Nothing };
    Kind kind = Kind::Nothing;
    CompoundSelectPtr select; // Select; Insert ... SELECT
    std::vector<Ident> table; // Insert, Update, Delete target
    Ident alias;
    std::vector<Ident> columns;               // Insert column list
    std::vector<std::vector<ExprPtr>> values; // Insert VALUES rows
    std::vector<Assignment> assignments;      // Update
    ExprPtr where;                            // Update, Delete
    ExprPtr call;                             // Call: a Function or Column expression naming the routine
    std::vector<ParsedStatement> body;        // Block
    QString role;                             // SetRole
    QString password;                         // SetRole; never shown anywhere
};

} // namespace db::oracle
