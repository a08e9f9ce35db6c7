#pragma once

#include <QString>
#include <QVariant>
#include <sqlite3.h>

// Thin helpers over the SQLite C API for the development database's own work (schema, seed,
// generator, routines). Failures throw db::DatabaseError with an Oracle-like message.
namespace erp::sqlite {

[[noreturn]] void throwError(sqlite3 *db, const QString &context = {});

// Runs one or more statements without parameters.
void exec(sqlite3 *db, const QString &sql);

// A savepoint released by commit() and rolled back when left without it; nests in a transaction.
class Transaction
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

// A prepared statement, finalized with the object.
class Statement
{
public:
    Statement(sqlite3 *db, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Binds by 1-based position: null QVariant, integers, doubles, text.
    Statement &bind(int position, const QVariant &value);
    Statement &bindNull(int position);
    Statement &bind(int position, qint64 value);
    Statement &bind(int position, int value) { return bind(position, qint64(value)); }
    Statement &bind(int position, double value);
    Statement &bind(int position, const QString &value);
    Statement &bind(int position, const char *) = delete;
    // True while a row is available; throws on failure.
    bool step();
    // Steps to the end and resets, keeping the bindings' slots for the next run.
    void run();
    void reset();

    bool isNull(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;
    sqlite3_stmt *handle() const { return m_stmt; }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// The value of a one-row, one-column query, or a null QVariant when there is no row.
QVariant scalar(sqlite3 *db, const QString &sql);

// True when a database of that name is attached to the connection.
bool hasSchema(sqlite3 *db, const QString &schema);

// Owns a connection opened by this library itself.
class Connection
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

} // namespace erp::sqlite
