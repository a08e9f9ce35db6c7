#pragma once

#include "../../DbExport.h"
#include "../../FieldType.h"

#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace db::sqlite::oracle {

struct ColumnHint
{
    QString name;                        // empty: take SQLite's column name
    FieldType type = FieldType::Unknown; // Unknown: the driver infers from the values
};

// What one Oracle statement text becomes: SQLite statements run in order on one connection, each
// binding whichever of the caller's named parameters it uses; the last one gives the result.
// Each statement is exactly one SQLite statement; one that is not must be refused, not run.
struct Translation
{
    std::vector<QString> statements;
    std::vector<ColumnHint> columns; // result columns of the last statement, when it is a query
    // SQLite's own statement (CREATE, PRAGMA, ...) passed on as the caller wrote it; otherwise the
    // statements were written by the translator, and one that is not a whole statement is a fault
    // of the translator.
    bool untranslated = false;
};

// Declared type of a table's column, for typing expressions over it; Unknown when there is no
// such column. Schema is empty for an unqualified table name.
using ColumnTypeLookup = std::function<FieldType(const QString &schema, const QString &table, const QString &column)>;

// Columns of a table in their order, with their declared types; empty when the table is unknown.
// Optional: it lets `SELECT *` and `T.*` over tables be named and typed as Oracle does.
using TableColumnsLookup
    = std::function<std::vector<std::pair<QString, FieldType>>(const QString &schema, const QString &table)>;

// Translates the Oracle dialect to SQLite's, caching by statement text. One per connection.
// Throws DatabaseError ("ORA-nnnnn: ...") naming a construct it cannot translate.
class DB_EXPORT Translator
{
public:
    // Search dialogs make a new text for every search: past this many translations the cache
    // starts over rather than grow for as long as the program runs.
    static constexpr qsizetype cacheLimit = 2000;

    explicit Translator(ColumnTypeLookup columnType, TableColumnsLookup tableColumns = {});
    ~Translator();
    std::shared_ptr<const Translation> translate(const QString &oracleSql);
    // Forgets every cached translation; their column names and types may be stale once the
    // schema changed.
    void clearCache();

private:
    struct Cache;
    std::unique_ptr<Cache> m_cache;
};

} // namespace db::sqlite::oracle
