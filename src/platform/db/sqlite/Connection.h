#pragma once

#include "../DbExport.h"

#include <QString>

struct sqlite3;

namespace db::sqlite {

// An in-memory main database, owned and closed with the object; schema files are attached to it.
// Failures raise db::DatabaseError in Oracle's wording.
class DB_EXPORT Connection
{
public:
    Connection();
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

// Attaches `file` under `schema`; an empty `file` attaches an empty in-memory schema. Files are
// opened in write-ahead-log mode and overwrite what they delete.
DB_EXPORT void attachSchema(sqlite3 *db, const QString &schema, const QString &file);

// True when a database of that name is attached to the connection.
DB_EXPORT bool hasSchema(sqlite3 *db, const QString &schema);

// A savepoint released by commit() and rolled back when left without it; nests in a transaction.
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
    bool m_done = false;
};

} // namespace db::sqlite
