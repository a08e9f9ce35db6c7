#include "Connection.h"

#include "../DatabaseError.h"
#include "EngineError.h"
#include "Statement.h"

#include <sqlite3.h>

namespace db::sqlite {

Connection::Connection()
{
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(":memory:", &m_db, flags, nullptr) != SQLITE_OK) {
        sqlite3 *failed = m_db;
        m_db = nullptr;
        const QString message = QString::fromUtf8(failed ? sqlite3_errmsg(failed) : "out of memory");
        sqlite3_close(failed);
        raiseOracleMessage(oracleMessage(message));
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 5000);
}

Connection::~Connection()
{
    sqlite3_close_v2(m_db);
}

void exec(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        raiseOracleMessage(oracleMessage(message));
    }
}

void attachSchema(sqlite3 *db, const QString &schema, const QString &file)
{
    Statement attach(db, QStringLiteral("ATTACH DATABASE ?1 AS ?2"));
    attach.bind(1, file.isEmpty() ? QStringLiteral(":memory:") : file).bind(2, schema);
    attach.run();
    if (file.isEmpty())
        return;
    const QString prefix = QStringLiteral("PRAGMA \"") + schema + QStringLiteral("\".");
    // Deleted rows are overwritten, not left in free pages: the host passes its login through rows
    // that the plug-in deletes.
    exec(db, prefix + QStringLiteral("secure_delete = ON"));
    // A write-ahead log without a sync per commit: the session rows are written and deleted on
    // every synchronisation, and a sync there costs more than the rest of the plug-in's start-up.
    exec(db, prefix + QStringLiteral("journal_mode = WAL"));
    exec(db, prefix + QStringLiteral("synchronous = NORMAL"));
}

bool hasSchema(sqlite3 *db, const QString &schema)
{
    Statement list(db, QStringLiteral("SELECT 1 FROM pragma_database_list WHERE name = ?1"));
    list.bind(1, schema);
    return list.step();
}

Transaction::Transaction(sqlite3 *db) : m_db(db)
{
    exec(db, QStringLiteral("SAVEPOINT r206_work"));
}

Transaction::~Transaction()
{
    if (!m_done)
        sqlite3_exec(m_db, "ROLLBACK TO r206_work; RELEASE r206_work", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    exec(m_db, QStringLiteral("RELEASE r206_work"));
    m_done = true;
}

} // namespace db::sqlite
