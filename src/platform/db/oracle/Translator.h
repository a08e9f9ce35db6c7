#pragma once

#include "../DbExport.h"
#include "../FieldType.h"

#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace db::oracle {

struct ColumnHint
{
    QString name;                        // empty: take SQLite's column name
    FieldType type = FieldType::Unknown; // Unknown: the driver infers from the values
};

// What one Oracle statement text becomes: statements of the target run in order on one connection,
// each binding whichever of the caller's named parameters it uses; the last one gives the result.
// Each statement is exactly one statement of the target; one that is not must be refused, not run.
struct Translation
{
    std::vector<QString> statements;
    std::vector<ColumnHint> columns; // result columns of the last statement, when it is a query
    // The target's own statement (CREATE, PRAGMA, ...) passed on as the caller wrote it; otherwise
    // the statements were written by the translator, and one that is not a whole statement is a
    // fault of the translator.
    bool untranslated = false;
};

// Declared type of a table's column, for typing expressions over it; Unknown when there is no
// such column. Schema is empty for an unqualified table name.
using ColumnTypeLookup = std::function<FieldType(const QString &schema, const QString &table, const QString &column)>;

// Columns of a table in their order, with their declared types; empty when the table is unknown.
// Optional: it lets `SELECT *` and `T.*` over tables be named and typed as Oracle does.
using TableColumnsLookup
    = std::function<std::vector<std::pair<QString, FieldType>>(const QString &schema, const QString &table)>;

// What the translator knows of the database it writes for. Every lookup is optional.
struct Dictionary
{
    ColumnTypeLookup columnType;
    TableColumnsLookup tableColumns;
    // True for a schema of the database: a dotted name starting with one and naming no table of
    // the query is a routine call.
    std::function<bool(const QString &name)> isSchema;
    // Result type of a routine by its full dotted name in lower case; Unknown when not known.
    std::function<FieldType(const QString &dottedName)> routineType;
};

// The dialect a translation is written in: one writer each.
enum class Target { Sqlite, PostgreSql };

// Translates the Oracle dialect to a target's, caching by statement text. One per connection.
// Throws DatabaseError ("ORA-nnnnn: ...") naming a construct it cannot translate.
class DB_EXPORT Translator
{
public:
    // Search dialogs make a new text for every search: past this many translations the cache
    // starts over rather than grow for as long as the program runs.
    static constexpr qsizetype cacheLimit = 2000;

    Translator(Target target, Dictionary dictionary);
    ~Translator();
    std::shared_ptr<const Translation> translate(const QString &oracleSql);
    // Forgets every cached translation; their column names and types may be stale once the
    // schema changed.
    void clearCache();

private:
    struct Cache;
    std::unique_ptr<Cache> m_cache;
};

} // namespace db::oracle
