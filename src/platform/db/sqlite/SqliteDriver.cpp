#include "SqliteDriver.h"

#include "../DatabaseError.h"
#include "Catalog.h"
#include "Connection.h"
#include "EngineError.h"
#include "SqliteConnection.h"
#include "oracle/Functions.h"

#include <QDir>
#include <QFileInfo>
#include <mutex>
#include <sqlite3.h>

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

// Every `<schema>.db` of the folder, attached under its schema's name.
QFileInfoList schemaFiles(const QString &folder)
{
    return QDir(folder).entryInfoList({QStringLiteral("*.db")}, QDir::Files | QDir::Readable, QDir::Name);
}

void attachFolder(sqlite3 *db, const QFileInfoList &files)
{
    for (const QFileInfo &file : files)
        attachSchema(db, file.completeBaseName().toLower(), file.absoluteFilePath());
}

int functionFlags(RoutineKind kind)
{
    switch (kind) {
    case RoutineKind::Pure:
        return SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    case RoutineKind::SessionBound:
        return SQLITE_UTF8;
    case RoutineKind::Procedure:
        // Never from views or triggers: procedures have side effects.
        return SQLITE_UTF8 | SQLITE_DIRECTONLY;
    }
    return SQLITE_UTF8;
}

void registerCatalogRoutines(sqlite3 *db, OracleSession *session)
{
    for (const Routine &routine : Catalog::routines()) {
        if (sqlite3_create_function_v2(db, routine.name, routine.argumentCount, functionFlags(routine.kind), session,
                routine.function, nullptr, nullptr, nullptr)
            != SQLITE_OK)
            raiseEngineError(db, QString::fromLatin1(routine.name));
    }
}

QString resolveServer(const QString &server)
{
    if (aliasResolver() && server != QLatin1String(":memory:") && !QFileInfo(server).isDir()) {
        const QString resolved = aliasResolver()(server);
        if (!resolved.isEmpty())
            return resolved;
    }
    return server;
}
} // namespace

void registerSqliteDriver()
{
    static std::once_flag registered;
    std::call_once(registered, [] { registerDriver(std::make_shared<SqliteDriver>()); });
}

void registerDialect(sqlite3 *db, OracleSession *session)
{
    oracle::registerFunctions(db, session);
    registerCatalogRoutines(db, session);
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
    const QString server = resolveServer(params.valueOr(QStringLiteral("SERVER NAME")).trimmed());
    const bool inMemory = server == QLatin1String(":memory:");
    // A folder without schema files is no database: refused before anything is written into it.
    const QFileInfoList schemas = inMemory ? QFileInfoList() : schemaFiles(server);
    if (!inMemory && (!QFileInfo(server).isDir() || schemas.isEmpty()))
        raiseOracleError(12154, QStringLiteral("TNS:could not resolve the connect identifier specified"));

    // The folder's own main file (never attached: it does not end in ".db") makes writes over
    // several schema files atomic.
    auto connection = std::make_unique<SqliteConnection>(
        inMemory ? QString() : QDir(server).absoluteFilePath(QStringLiteral("main.sqlite")));
    sqlite3 *db = connection->handle();
    exec(db, QStringLiteral("PRAGMA case_sensitive_like = ON"));
    if (!inMemory)
        attachFolder(db, schemas);
    registerDialect(db, &connection->session());
    for (const ConnectionInitializer &init : initializers())
        init(db, connection->session(), params);
    return connection;
}

} // namespace db::sqlite
