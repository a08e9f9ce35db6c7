#pragma once

#include "../DbExport.h"

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace db::sqlite {

// One prepared statement, finalized with the object. Failures raise db::DatabaseError in Oracle's
// wording.
class DB_EXPORT Statement
{
public:
    // Prepares the first statement of `sql`; the rest of the text, if any, is left in `tail()`.
    Statement(sqlite3 *db, const QString &sql);
    // Prepares from UTF-8 text; an empty statement (blanks or a comment) leaves isEmpty() true.
    Statement(sqlite3 *db, const char *utf8, int length);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool isEmpty() const { return m_stmt == nullptr; }
    const char *tail() const { return m_tail; }

    // Binds by 1-based position. A null QVariant binds null, dates bind as ISO-8601 text (the date
    // alone at midnight), whole and real numbers as such, anything else as text.
    Statement &bind(int position, const QVariant &value);
    Statement &bindNull(int position);
    Statement &bind(int position, qint64 value);
    Statement &bind(int position, int value) { return bind(position, qint64(value)); }
    Statement &bind(int position, double value);
    Statement &bind(int position, const QString &value);
    Statement &bind(int position, const char *) = delete;
    int parameterCount() const;
    // The parameter's name without its ':', or its position as text when it has none.
    QString parameterName(int position) const;

    // True while a row is available; raises on failure.
    bool step();
    // Steps to the end and resets, keeping the bindings for the next run.
    void run();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    // The declared type of a plain column reference; empty for an expression.
    QString declaredType(int column) const;
    // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    int storageClass(int column) const;
    bool isNull(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;
    // The statement's text, as SQLite holds it.
    const char *sql() const;
    sqlite3_stmt *handle() const { return m_stmt; }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    const char *m_tail = nullptr;
};

// The value of a one-row, one-column query, or a null QVariant when there is no row.
DB_EXPORT QVariant scalar(sqlite3 *db, const QString &sql);

// The canonical stored form of a date: the date alone at midnight, else with the time.
DB_EXPORT QString storedDateText(const QDateTime &value);
// A stored date read back: the day alone or with its time; invalid for any other text.
DB_EXPORT QDateTime parseStoredDate(const QString &text);

} // namespace db::sqlite
