#pragma once

#include "../DbExport.h"

#include <QString>

struct sqlite3;

namespace db::sqlite {

// A main database, owned and closed with the object; schema files are attached to it. Failures
// raise db::DatabaseError in Oracle's wording.
class DB_EXPORT Connection
{
public:
    // An in-memory main database: a transaction over several attached files then commits each file
    // on its own, so a crash may leave one file committed and another not.
    Connection();
    // `mainFile` (created empty, owner only, when missing) as the main database. Nothing is stored in
    // it; SQLite keeps the super-journal beside it, which makes a transaction over several attached
    // files atomic.
    explicit Connection(const QString &mainFile);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *get() const { return m_db; }
    operator sqlite3 *() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

// Runs one or more statements without parameters.
DB_EXPORT void exec(sqlite3 *db, const QString &sql);

// Attaches `file` under `schema`; an empty `file` attaches an empty in-memory schema. A missing file
// is created readable by its owner only (SQLite gives its journals the same mode). Files use a
// rollback journal, deleted after each commit, and overwrite what they delete.
DB_EXPORT void attachSchema(sqlite3 *db, const QString &schema, const QString &file);

// Creates an empty file readable and writable by its owner only unless `file` exists. Throws
// db::DatabaseError.
DB_EXPORT void createPrivateFile(const QString &file);

// True when a database of that name is attached to the connection.
DB_EXPORT bool hasSchema(sqlite3 *db, const QString &schema);

// Work committed by commit() and rolled back when left without it. Outside a transaction it begins
// one that takes the write lock at once (BEGIN IMMEDIATE), so a concurrent writer waits out the busy
// timeout instead of failing at its first write; inside one it is a savepoint.
class DB_EXPORT Transaction
{
public:
    explicit Transaction(sqlite3 *db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    sqlite3 *m_db;
    bool m_outermost;
    bool m_done = false;
};

} // namespace db::sqlite
