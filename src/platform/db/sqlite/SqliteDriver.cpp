#include "SqliteDriver.h"

#include "../DatabaseError.h"
#include "SqliteConnection.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

#ifdef R206_HAS_ORACLE_DIALECT
#include "oracle/Functions.h"
#endif

namespace db::sqlite {

namespace {
std::vector<SqliteDriver::ConnectionInitializer> &initializers()
{
    static std::vector<SqliteDriver::ConnectionInitializer> list;
    return list;
}

SqliteDriver::AliasResolver &aliasResolver()
{
    static SqliteDriver::AliasResolver resolver;
    return resolver;
}

void run(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "unknown error");
        sqlite3_free(error);
        throw DatabaseError(oracleMessage(message));
    }
}

// Every `<schema>.db` of the folder, attached under its schema's name.
void attachSchemas(sqlite3 *db, const QString &folder)
{
    const QFileInfoList files
        = QDir(folder).entryInfoList({QStringLiteral("*.db")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &file : files) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS ?2", -1, &stmt, nullptr);
        const QByteArray path = file.absoluteFilePath().toUtf8();
        const QByteArray schema = file.completeBaseName().toLower().toUtf8();
        sqlite3_bind_text(stmt, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, schema.constData(), int(schema.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            throw DatabaseError(oracleMessage(QString::fromUtf8(sqlite3_errmsg(db))));
        // Deleted rows are overwritten, not left in free pages: the host passes its login through
        // rows that the plug-in deletes.
        const QByteArray prefix = "PRAGMA \"" + schema + "\".";
        run(db, (prefix + "secure_delete = ON").constData());
        // A write-ahead log without a sync per commit: the session rows are written and deleted on
        // every synchronisation, and a sync there costs more than the rest of the plug-in's start-up.
        run(db, (prefix + "journal_mode = WAL").constData());
        run(db, (prefix + "synchronous = NORMAL").constData());
    }
}
} // namespace

std::shared_ptr<SqliteDriver> SqliteDriver::instance()
{
    static const std::shared_ptr<SqliteDriver> driver = [] {
        auto created = std::make_shared<SqliteDriver>();
        registerDriver(created);
        return created;
    }();
    return driver;
}

void SqliteDriver::addConnectionInitializer(ConnectionInitializer init)
{
    initializers().push_back(std::move(init));
}

void SqliteDriver::setAliasResolver(AliasResolver resolver)
{
    aliasResolver() = std::move(resolver);
}

std::unique_ptr<DriverConnection> SqliteDriver::connect(const ParamList &params)
{
    QString server = params.valueOr(QStringLiteral("SERVER NAME")).trimmed();
    if (aliasResolver() && server != QLatin1String(":memory:") && !QFileInfo(server).isDir()) {
        const QString resolved = aliasResolver()(server);
        if (!resolved.isEmpty())
            server = resolved;
    }
    const bool inMemory = server == QLatin1String(":memory:");
    if (!inMemory && !QFileInfo(server).isDir())
        throw DatabaseError(QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier specified"));

    sqlite3 *raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(":memory:", &raw, flags, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(raw ? sqlite3_errmsg(raw) : "out of memory");
        sqlite3_close(raw);
        throw DatabaseError(oracleMessage(message));
    }
    auto session = std::make_unique<OracleSession>();
    auto connection = std::make_unique<SqliteConnection>(raw, std::move(session));
    sqlite3_busy_timeout(raw, 5000);
    sqlite3_extended_result_codes(raw, 1);
    run(raw, "PRAGMA case_sensitive_like = ON");
    if (!inMemory)
        attachSchemas(raw, server);
#ifdef R206_HAS_ORACLE_DIALECT
    oracle::registerFunctions(raw, &connection->session());
#endif
    for (const ConnectionInitializer &init : initializers())
        init(raw, connection->session(), params);
    return connection;
}

} // namespace db::sqlite
