#pragma once

#include "Ast.h"
#include "Tokenizer.h"
#include "Translator.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace db::sqlite::oracle {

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

// Writes the SQLite text of a parsed Oracle statement, typing expressions on the way, since the
// meaning of +, || and comparisons with dates depends on the types.
class Writer
{
public:
    Writer(const QString &sql, const std::vector<Token> &tokens, const ColumnTypeLookup &columnType,
        const TableColumnsLookup &tableColumns);

    SelectSql compoundSelect(const CompoundSelect &q, const Scope *outer, bool derived);
    std::vector<QString> statement(const ParsedStatement &st, std::vector<TypedColumn> *columns, bool *columnsComplete);

    TypedSql expr(const Expr &e, const Scope &scope);
    size_t lastKnownPrefix() const { return m_statementKnownPrefix; }

private:
    SelectSql core(const SelectCore &c, const Scope *outer, bool derived);
    Source sourceFor(const TableRef &ref, const Scope *outer);
    QString tableSql(const TableRef &ref, const Source &source, const Scope *outer);
    void listColumns(Source &source);
    std::vector<QString> dml(const ParsedStatement &st);
    QString routineCall(
        const std::vector<Ident> &parts, const std::vector<ExprPtr> *args, const Scope &scope, FieldType *type);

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
    TypedSql comparison(const QString &op, TypedSql left, TypedSql right);
    TypedSql arithmetic(const QString &op, TypedSql left, TypedSql right);
    TypedSql concatenation(const Expr &e, const Scope &scope);
    std::vector<TypedSql> arguments(const Expr &e, const Scope &scope);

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
    static QString nameSql(const std::vector<Ident> &parts);
    static TypedSql asDate(const TypedSql &value);
    static TypedSql asText(const TypedSql &value);

    int sourceOf(const Expr &column, const Scope &scope);

private:
    const QString &m_sql;
    const std::vector<Token> &m_tokens;
    const ColumnTypeLookup &m_columnType;
    const TableColumnsLookup &m_tableColumns;
    size_t m_statementKnownPrefix = 0;
    int m_depth = 0;
    std::shared_ptr<Scope> m_lastCoreScope; // the scope of the SELECT written last, for its ORDER BY
};

bool isDateType(FieldType t);
bool isNumberType(FieldType t);

} // namespace db::sqlite::oracle
