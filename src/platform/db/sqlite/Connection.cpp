#include "Connection.h"

#include "../DatabaseError.h"
#include "EngineError.h"
#include "Statement.h"

#include <QFile>
#include <sqlite3.h>

namespace db::sqlite {

namespace {
sqlite3 *openMain(const QString &file)
{
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        raiseOracleMessage(oracleMessage(message));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
    return db;
}
} // namespace

Connection::Connection() : m_db(openMain(QStringLiteral(":memory:"))) { }

Connection::Connection(const QString &mainFile)
{
    createPrivateFile(mainFile);
    m_db = openMain(mainFile);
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

void createPrivateFile(const QString &file)
{
    QFile created(file);
    if (created.exists())
        return;
    // Made here rather than by SQLite, whose files follow the umask: SQLite gives each journal the
    // mode of its database file.
    if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        && !created.exists())
        raiseOracleMessage(oracleMessage(QStringLiteral("unable to open database file: %1").arg(file)));
}

void attachSchema(sqlite3 *db, const QString &schema, const QString &file)
{
    if (!file.isEmpty())
        createPrivateFile(file);
    Statement attach(db, QStringLiteral("ATTACH DATABASE ?1 AS ?2"));
    attach.bind(1, file.isEmpty() ? QStringLiteral(":memory:") : file).bind(2, schema);
    attach.run();
    if (file.isEmpty())
        return;
    // The name comes from a file name: quoted as an identifier, it can only name the schema.
    const QString prefix = QStringLiteral("PRAGMA \"")
        + QString(schema).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QStringLiteral("\".");
    // Deleted rows are overwritten, not left in free pages: the host passes its login through rows
    // that the plug-in deletes.
    exec(db, prefix + QStringLiteral("secure_delete = ON"));
    // A rollback journal, not a write-ahead log: only then does a transaction over several files
    // commit atomically (through the super-journal), and the journal, the one place a deleted row's
    // old page survives, is gone after each commit. A file left in WAL mode by an older version is
    // checkpointed and its log removed here.
    exec(db, prefix + QStringLiteral("journal_mode = DELETE"));
    exec(db, prefix + QStringLiteral("synchronous = NORMAL"));
}

bool hasSchema(sqlite3 *db, const QString &schema)
{
    Statement list(db, QStringLiteral("SELECT 1 FROM pragma_database_list WHERE name = ?1"));
    list.bind(1, schema);
    return list.step();
}

Transaction::Transaction(sqlite3 *db) : m_db(db), m_outermost(sqlite3_get_autocommit(db) != 0)
{
    exec(db, m_outermost ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT r206_work"));
}

Transaction::~Transaction()
{
    if (!m_done)
        sqlite3_exec(
            m_db, m_outermost ? "ROLLBACK" : "ROLLBACK TO r206_work; RELEASE r206_work", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    exec(m_db, m_outermost ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE r206_work"));
    m_done = true;
}

} // namespace db::sqlite
