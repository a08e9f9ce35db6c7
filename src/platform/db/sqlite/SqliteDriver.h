#pragma once

#include "../Driver.h"
#include "OracleSession.h"

#include <functional>

struct sqlite3;

namespace db::sqlite {

// The embedded engine. A connection's SERVER NAME is a folder (each `<schema>.db` in it attached
// under its schema's name), ":memory:" for an empty in-memory database, or an alias that the alias
// resolver turns into one of those.
class DB_EXPORT SqliteDriver : public Driver
{
public:
    // Runs on every new connection after the schemas are attached and the catalog's routines are
    // registered; may throw DatabaseError to refuse the login (the connection is then closed).
    using ConnectionInitializer = std::function<void(sqlite3 *, OracleSession &, const ParamList &)>;
    using AliasResolver = std::function<QString(const QString &alias)>;

    QString name() const override { return QStringLiteral("ORACLE"); }
    std::unique_ptr<DriverConnection> connect(const ParamList &params) override;

    static void addConnectionInitializer(ConnectionInitializer init);
    static void setAliasResolver(AliasResolver resolver);
};

// Registers the embedded engine as the "ORACLE" driver unless a driver took that name first. Called
// once at start-up by each program and by the plug-in; further calls do nothing.
DB_EXPORT void registerSqliteDriver();

// Adds the dialect's built-ins and the catalog's routines to a connection, as the driver does on
// each of its own: also for connections others open (a loadable extension's). `session` must outlive
// the connection. Throws DatabaseError.
DB_EXPORT void registerDialect(sqlite3 *db, OracleSession *session);

} // namespace db::sqlite
