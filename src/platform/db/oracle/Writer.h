#pragma once

#include "Ast.h"
#include "Tokenizer.h"
#include "Translator.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace db::oracle {

struct TypedColumn
{
    QString name; // as Oracle names it
    FieldType type = FieldType::Unknown;
};

// One entry of a FROM list, as column references see it.
struct Source
{
    QString schema; // as written, empty when unqualified
    QString table;  // as written, empty for a derived table
    Ident alias;    // the alias, or the table's name when there is none
    bool hasAlias = false;
    bool derived = false;
    bool dual = false;
    std::vector<TypedColumn> columns; // a derived table's columns; a table's when they can be listed
    bool columnsKnown = false;
};

struct Scope
{
    std::vector<Source> sources;
    const Scope *outer = nullptr;
};

struct TypedSql
{
    QString sql;
    FieldType type = FieldType::Unknown;
    bool nullLiteral = false; // NULL, or '' which Oracle reads as NULL
    bool bind = false;
    bool textLiteral = false;
};

struct SelectSql
{
    QString sql;
    std::vector<TypedColumn> columns;
    bool columnsComplete = true; // false when a * over a table whose columns could not be listed
    size_t knownPrefix = 0;      // how many leading columns are surely in place when not complete
};

// Writes a parsed Oracle statement in a target's dialect, typing expressions on the way, since the
// meaning of +, || and comparisons with dates depends on the types. This base walks the tree the
// same way for every target (names, scopes, (+) joins, select lists, DML, blocks); each target's
// writer says how dates, text, routines, built-ins and the like are written there.
class Writer
{
public:
    Writer(const QString &sql, const std::vector<Token> &tokens, const Dictionary &dictionary);
    virtual ~Writer() = default;
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    SelectSql compoundSelect(const CompoundSelect &q, const Scope *outer, bool derived);
    std::vector<QString> statement(const ParsedStatement &st, std::vector<TypedColumn> *columns, bool *columnsComplete);

    TypedSql expr(const Expr &e, const Scope &scope);
    size_t lastKnownPrefix() const { return m_statementKnownPrefix; }

protected:
    // What differs between targets.
    virtual TypedSql toDate(const TypedSql &value) = 0;
    virtual TypedSql toText(const TypedSql &value) = 0;
    // A value compared with a number: the targets that compare only like with like convert it.
    virtual TypedSql toNumber(const TypedSql &value) { return value; }
    virtual TypedSql sysdate() = 0;
    virtual QString dualSql(const Ident &alias) = 0;
    // The target's name of the routine SCHEMA[.PACKAGE].ROUTINE, given in lower case.
    virtual QString routineName(const std::vector<QString> &parts) = 0;
    virtual TypedSql arithmetic(const QString &op, TypedSql left, TypedSql right) = 0;
    virtual TypedSql concatenation(const std::vector<TypedSql> &operands) = 0;
    // A built-in (not the ERP's routine) called as NAME(arguments); DECODE aside.
    virtual TypedSql builtIn(const Expr &e, const Scope &scope) = 0;
    // True when a and b are equal or both null.
    virtual QString sameOrBothNull(const QString &a, const QString &b) = 0;
    virtual std::vector<QString> setRole(const QString &role, const QString &password) = 0;
    // A date's day, and a day written as a value that compares with it, for targets where that
    // costs less than formatting the date as text; empty where it does not.
    virtual QString dayOf(const TypedSql &) const { return {}; }
    virtual QString dayLiteral(const QDate &) const { return {}; }
    // The alias of a derived table written without one, for targets that need one.
    virtual QString unnamedDerivedAlias(size_t) const { return {}; }
    // Between the tables a (+) join requires, ahead of its LEFT JOINs, whose conditions may name
    // any of them.
    virtual QString requiredTablesSeparator() const { return QStringLiteral(", "); }

    TypedSql literalText(const QString &text);
    bool isKnownSchema(const QString &name) const;
    std::vector<TypedSql> arguments(const Expr &e, const Scope &scope);

private:
    SelectSql core(const SelectCore &c, const Scope *outer, bool derived);
    struct FromSql
    {
        QString from;
        QString where;
        bool reordered = false;
    };
    FromSql fromClause(const SelectCore &c, Scope &scope, const Scope *outer);
    QString selectItems(const SelectCore &c, Scope &scope, bool derived, bool reordered, SelectSql &out);
    QString orderBy(const CompoundSelect &q, const Scope &orderScope);
    Source sourceFor(const TableRef &ref, const Scope *outer);
    QString tableSql(const TableRef &ref, const Source &source, const Scope *outer);
    void listColumns(Source &source);
    std::vector<QString> dml(const ParsedStatement &st);
    QString routineCall(
        const std::vector<Ident> &parts, const std::vector<ExprPtr> *args, const Scope &scope, FieldType *type);

    // Expression families.
    TypedSql leaf(const Expr &e, const Scope &scope);
    TypedSql unary(const Expr &e, const Scope &scope);
    TypedSql binary(const Expr &e, const Scope &scope);
    TypedSql caseExpr(const Expr &e, const Scope &scope);
    TypedSql subquery(const Expr &e, const Scope &scope);
    TypedSql predicate(const Expr &e, const Scope &scope);

    // Column references.
    struct Resolved
    {
        bool found = false;
        int sourceIndex = -1;
        const Scope *scope = nullptr;
        FieldType type = FieldType::Unknown;
    };
    Resolved resolveColumn(const std::vector<Ident> &parts, const Scope &scope);
    TypedSql column(const Expr &e, const Scope &scope);

    TypedSql function(const Expr &e, const Scope &scope);
    TypedSql decode(const Expr &e, const Scope &scope);
    QString nullTestOf(const Expr &e, const TypedSql &written, const Scope &scope);
    struct DaySearch
    {
        QString subject;
        std::vector<QString> days; // per search value; empty for a NULL one
    };
    // `args` as written, search values and results up to `pairsEnd`.
    std::optional<DaySearch> daySearch(
        const Expr &e, const std::vector<TypedSql> &args, size_t pairsEnd, const Scope &scope);
    TypedSql comparison(const QString &op, TypedSql left, TypedSql right);

    // Counts one level of the writer's recursion while alive. The parser already refused deeper
    // trees; this keeps the writer safe for any tree it is given.
    class Nesting
    {
    public:
        explicit Nesting(Writer &writer);
        ~Nesting() { --m_writer.m_depth; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

    private:
        Writer &m_writer;
    };

public:
    QString oracleName(const Expr &e) const;
    static QString identSql(const Ident &ident);
    // A comment token (-- or /* */) as a /* */ comment that nothing inside can end early.
    static QString commentSql(const QString &comment);
    // An identifier as the target spells Oracle's name; the SQLite spelling by default.
    virtual QString ident(const Ident &name) const { return identSql(name); }
    QString nameSql(const std::vector<Ident> &parts) const;

    int sourceOf(const Expr &column, const Scope &scope);

private:
    const QString &m_sql;
    const std::vector<Token> &m_tokens;
    const Dictionary &m_dictionary;
    size_t m_statementKnownPrefix = 0;
    int m_depth = 0;
    std::shared_ptr<Scope> m_lastCoreScope; // the scope of the SELECT written last, for its ORDER BY
};

bool isDateType(FieldType t);
bool isNumberType(FieldType t);

// A writer for `target`, over one statement's text and tokens.
std::unique_ptr<Writer> makeWriter(
    Target target, const QString &sql, const std::vector<Token> &tokens, const Dictionary &dictionary);

} // namespace db::oracle
