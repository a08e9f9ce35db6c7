#include "SessionTable.h"

#include "platform/db/DatabaseError.h"

#include <sqlite3.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace erp {

namespace {

using Value = std::shared_ptr<sqlite3_value>; // values never change once stored, so copies share them
using Row = std::vector<Value>;
using Rows = std::map<sqlite3_int64, Row>;

struct TableRows
{
    Rows rows;
    std::vector<Rows> saved; // [0] the transaction's start, then one per open savepoint level
};

// Connections with the module, so a second registration (which would drop the rows) is skipped.
std::mutex registeredMutex;
std::set<sqlite3 *> registered;

// Everything the connection holds, by "schema.table". SQLite frees it with the connection.
struct Store
{
    explicit Store(sqlite3 *db) : db(db) { }
    ~Store()
    {
        const std::lock_guard lock(registeredMutex);
        registered.erase(db);
    }
    sqlite3 *db;
    std::map<std::string, TableRows> tables;
};

struct Table : sqlite3_vtab
{
    Store *store = nullptr;
    std::string key;
    int columns = 0;
    TableRows &data() { return store->tables[key]; }
};

struct Cursor : sqlite3_vtab_cursor
{
    std::vector<sqlite3_int64> rowids; // taken when the scan starts: the statement may delete meanwhile
    std::size_t at = 0;
    const Row *row = nullptr;
};

Value keep(sqlite3_value *value)
{
    return Value(sqlite3_value_dup(value), sqlite3_value_free);
}

int connect(sqlite3 *db, void *aux, int argc, const char *const *argv, sqlite3_vtab **out, char **error)
{
    // argv: module, schema, table, then the column definitions as written.
    std::string declaration = "CREATE TABLE x(";
    for (int i = 3; i < argc; ++i)
        declaration += std::string(i > 3 ? ", " : "") + argv[i];
    declaration += ")";
    const int rc = sqlite3_declare_vtab(db, declaration.c_str());
    if (rc != SQLITE_OK) {
        *error = sqlite3_mprintf("%s: %s", argv[2], sqlite3_errmsg(db));
        return rc;
    }
    auto table = std::make_unique<Table>();
    std::memset(static_cast<sqlite3_vtab *>(table.get()), 0, sizeof(sqlite3_vtab));
    table->store = static_cast<Store *>(aux);
    table->key = std::string(argv[1]) + "." + argv[2];
    table->columns = argc - 3;
    *out = table.release();
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab *vtab)
{
    std::unique_ptr<Table> table(static_cast<Table *>(vtab));
    return SQLITE_OK;
}

int destroy(sqlite3_vtab *vtab)
{
    auto *table = static_cast<Table *>(vtab);
    table->store->tables.erase(table->key);
    return disconnect(vtab);
}

int bestIndex(sqlite3_vtab *vtab, sqlite3_index_info *info)
{
    info->estimatedCost = double(static_cast<Table *>(vtab)->data().rows.size()) + 1;
    return SQLITE_OK;
}

int open(sqlite3_vtab *, sqlite3_vtab_cursor **out)
{
    auto *cursor = new Cursor;
    std::memset(static_cast<sqlite3_vtab_cursor *>(cursor), 0, sizeof(sqlite3_vtab_cursor));
    *out = cursor;
    return SQLITE_OK;
}

int close(sqlite3_vtab_cursor *cur)
{
    std::unique_ptr<Cursor> cursor(static_cast<Cursor *>(cur));
    return SQLITE_OK;
}

// The cursor on the first of its rows still there, from `at` on.
void settle(Cursor *cursor)
{
    const Rows &rows = static_cast<Table *>(cursor->pVtab)->data().rows;
    cursor->row = nullptr;
    for (; cursor->at < cursor->rowids.size(); ++cursor->at) {
        const auto it = rows.find(cursor->rowids[cursor->at]);
        if (it != rows.end()) {
            cursor->row = &it->second;
            return;
        }
    }
}

int filter(sqlite3_vtab_cursor *cur, int, const char *, int, sqlite3_value **)
{
    auto *cursor = static_cast<Cursor *>(cur);
    cursor->rowids.clear();
    for (const auto &[rowid, row] : static_cast<Table *>(cur->pVtab)->data().rows)
        cursor->rowids.push_back(rowid);
    cursor->at = 0;
    settle(cursor);
    return SQLITE_OK;
}

int next(sqlite3_vtab_cursor *cur)
{
    auto *cursor = static_cast<Cursor *>(cur);
    ++cursor->at;
    settle(cursor);
    return SQLITE_OK;
}

int eof(sqlite3_vtab_cursor *cur)
{
    return static_cast<Cursor *>(cur)->row == nullptr;
}

int column(sqlite3_vtab_cursor *cur, sqlite3_context *ctx, int index)
{
    const Row &row = *static_cast<Cursor *>(cur)->row;
    if (index >= 0 && std::size_t(index) < row.size() && row[std::size_t(index)])
        sqlite3_result_value(ctx, row[std::size_t(index)].get());
    else
        sqlite3_result_null(ctx);
    return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor *cur, sqlite3_int64 *out)
{
    auto *cursor = static_cast<Cursor *>(cur);
    *out = cursor->rowids[cursor->at];
    return SQLITE_OK;
}

// argc 1: delete argv[0]; argv[0] null: insert; otherwise update row argv[0] (its rowid becoming argv[1]).
int update(sqlite3_vtab *vtab, int argc, sqlite3_value **argv, sqlite3_int64 *newRowid)
{
    auto *table = static_cast<Table *>(vtab);
    Rows &rows = table->data().rows;
    if (argc == 1) {
        rows.erase(sqlite3_value_int64(argv[0]));
        return SQLITE_OK;
    }
    sqlite3_int64 id = 0;
    if (sqlite3_value_type(argv[1]) != SQLITE_NULL)
        id = sqlite3_value_int64(argv[1]);
    else
        id = rows.empty() ? 1 : rows.rbegin()->first + 1;
    const bool inserting = sqlite3_value_type(argv[0]) == SQLITE_NULL;
    const sqlite3_int64 old = inserting ? id : sqlite3_value_int64(argv[0]);
    if (id != old || inserting) {
        if (rows.count(id)) {
            vtab->zErrMsg = sqlite3_mprintf("UNIQUE constraint failed: rowid");
            return SQLITE_CONSTRAINT;
        }
    }
    Row row;
    for (int i = 2; i < argc; ++i)
        row.push_back(keep(argv[i]));
    if (!inserting)
        rows.erase(old);
    rows[id] = std::move(row);
    *newRowid = id;
    return SQLITE_OK;
}

int begin(sqlite3_vtab *vtab)
{
    TableRows &data = static_cast<Table *>(vtab)->data();
    data.saved.assign(1, data.rows);
    return SQLITE_OK;
}

int commit(sqlite3_vtab *vtab)
{
    static_cast<Table *>(vtab)->data().saved.clear();
    return SQLITE_OK;
}

int rollback(sqlite3_vtab *vtab)
{
    TableRows &data = static_cast<Table *>(vtab)->data();
    if (!data.saved.empty())
        data.rows = data.saved.front();
    data.saved.clear();
    return SQLITE_OK;
}

int sync(sqlite3_vtab *)
{
    return SQLITE_OK;
}

// Savepoint n is level n + 1 of the saved states (level 0 is the transaction's start).
int savepoint(sqlite3_vtab *vtab, int n)
{
    TableRows &data = static_cast<Table *>(vtab)->data();
    if (data.saved.empty())
        data.saved.push_back(data.rows);
    data.saved.resize(std::size_t(n) + 1, data.rows);
    data.saved.push_back(data.rows);
    return SQLITE_OK;
}

int release(sqlite3_vtab *vtab, int n)
{
    TableRows &data = static_cast<Table *>(vtab)->data();
    if (data.saved.size() > std::size_t(n) + 1)
        data.saved.resize(std::size_t(n) + 1);
    return SQLITE_OK;
}

int rollbackTo(sqlite3_vtab *vtab, int n)
{
    TableRows &data = static_cast<Table *>(vtab)->data();
    if (data.saved.size() > std::size_t(n) + 1) {
        data.rows = data.saved[std::size_t(n) + 1];
        data.saved.resize(std::size_t(n) + 2);
    }
    return SQLITE_OK;
}

sqlite3_module makeModule()
{
    sqlite3_module m{};
    m.iVersion = 2;
    m.xCreate = connect;
    m.xConnect = connect;
    m.xBestIndex = bestIndex;
    m.xDisconnect = disconnect;
    m.xDestroy = destroy;
    m.xOpen = open;
    m.xClose = close;
    m.xFilter = filter;
    m.xNext = next;
    m.xEof = eof;
    m.xColumn = column;
    m.xRowid = rowid;
    m.xUpdate = update;
    m.xBegin = begin;
    m.xSync = sync;
    m.xCommit = commit;
    m.xRollback = rollback;
    m.xSavepoint = savepoint;
    m.xRelease = release;
    m.xRollbackTo = rollbackTo;
    return m;
}

const sqlite3_module module = makeModule();

} // namespace

void registerSessionTables(sqlite3 *db)
{
    {
        const std::lock_guard lock(registeredMutex);
        if (!registered.insert(db).second)
            return;
    }
    auto store = std::make_unique<Store>(db);
    const int rc = sqlite3_create_module_v2(
        db, sessionTableModule, &module, store.get(), [](void *aux) { delete static_cast<Store *>(aux); });
    // On failure SQLite has already called the destructor.
    store.release();
    if (rc != SQLITE_OK)
        throw db::DatabaseError(
            QStringLiteral("Cannot register the session tables: %1").arg(QString::fromUtf8(sqlite3_errstr(rc))));
}

} // namespace erp
