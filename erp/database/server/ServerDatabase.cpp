#include "ServerDatabase.h"

#include "../Schema.h"
#include "ServerSql.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/odbc/OdbcConnection.h"
#include "platform/db/sqlite/Connection.h"
#include "platform/db/sqlite/Statement.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace erp::server {

namespace {
using db::odbc::OdbcConnection;
using db::odbc::OdbcDataSource;

QString identifier(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString literal(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

void runScript(OdbcConnection &connection, const QString &script)
{
    for (const QString &statement : statementsOf(script))
        connection.executeNative(statement);
}

// The rows of a development database folder; without one, of a new one with the seed, made in a
// private temporary folder.
void copyRows(OdbcConnection &to, Seed seed, const Credentials &credentials, const QString &from)
{
    QTemporaryDir folder;
    QString dir = from;
    if (dir.isEmpty()) {
        if (!folder.isValid())
            throw db::DatabaseError(QStringLiteral("Cannot create a temporary folder for the seed"));
        dir = folder.filePath(QStringLiteral("seed"));
        Credentials light = credentials;
        light.kdfIterations = 1; // its digests are not copied
        createDatabase(dir, seed, light);
    } else if (!isDevelopmentDatabase(dir)) {
        throw db::DatabaseError(QStringLiteral("%1 is no development database").arg(dir));
    }
    db::sqlite::Connection connection(dir + QStringLiteral("/main.sqlite"));
    attachSchemas(connection, dir);
    for (const QString &schema : schemaNames())
        for (const QString &table : tablesOf(connection, schema))
            if (table != QLatin1String("credencial"))
                copyTable(connection, to, schema, table);
}

void createRoles(OdbcConnection &admin, const QString &database, const Credentials &credentials)
{
    const QString user = identifier(credentials.user);
    admin.executeNative(QStringLiteral("DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'orvel_user') "
                                       "THEN CREATE ROLE orvel_user NOLOGIN; END IF; END$$"));
    const db::ResultSet existing = admin.executeNative(
        QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = :name"), {{QStringLiteral("name"), credentials.user}});
    // CREATE ROLE takes no parameter: the password is a literal here, never logged or shown.
    admin.executeNative(QStringLiteral("%1 ROLE %2 LOGIN PASSWORD %3")
                            .arg(existing.rows.empty() ? QStringLiteral("CREATE") : QStringLiteral("ALTER"), user,
                                literal(credentials.password)));
    admin.executeNative(QStringLiteral("GRANT orvel_user TO %1").arg(user));
    // The session works in its temporary tables as the login user and, once SET ROLE ran, as the role.
    admin.executeNative(
        QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO %2, orvel_user").arg(identifier(database), user));
}

void grantAndSecure(OdbcConnection &db, const Credentials &credentials)
{
    const QString user = identifier(credentials.user);
    QStringList schemas = schemaNames();
    for (const QString &schema : schemas) {
        db.executeNative(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO orvel_user").arg(schema));
        db.executeNative(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO orvel_user").arg(schema));
        db.executeNative(QStringLiteral("GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %1 TO orvel_user").arg(schema));
    }
    // Before the role is set: the host's session rows and SET ROLE itself.
    db.executeNative(QStringLiteral("GRANT USAGE ON SCHEMA orvel, sys TO %1").arg(user));
    db.executeNative(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON orvel.orvel_session TO %1").arg(user));
    db.executeNative(QStringLiteral("REVOKE ALL ON sys.senha_papel FROM PUBLIC"));
    db.executeNative(QStringLiteral("INSERT INTO sys.senha_papel VALUES ('ORVEL_USER', public.crypt(:senha, public.gen_salt('bf', 8)))"),
        {{QStringLiteral("senha"), credentials.rolePassword}});
}
} // namespace

QStringList tablesOf(sqlite3 *db, const QString &schema)
{
    db::sqlite::Statement tables(db,
        QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND sql NOT LIKE 'CREATE VIRTUAL%' "
                       "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name")
            .arg(schema));
    QStringList names;
    while (tables.step())
        names << tables.text(0);
    return names;
}

void copyTable(sqlite3 *from, OdbcConnection &to, const QString &schema, const QString &table)
{
    QStringList columns;
    QStringList dateColumns;
    {
        db::sqlite::Statement info(from, QStringLiteral("SELECT name, type FROM pragma_table_info(?1, ?2)"));
        info.bind(1, table).bind(2, schema);
        while (info.step()) {
            columns << info.text(0);
            if (info.text(1).contains(QLatin1String("DATE"), Qt::CaseInsensitive))
                dateColumns << info.text(0);
        }
    }
    db::sqlite::Statement select(from, QStringLiteral("SELECT * FROM %1.%2").arg(schema, table));
    const QString head = QStringLiteral("INSERT INTO %1.%2 (%3) VALUES ").arg(schema, table, columns.join(QStringLiteral(", ")));
    constexpr int rowsPerStatement = 200;
    QStringList rows;
    db::Bindings bindings;
    auto flush = [&] {
        if (rows.isEmpty())
            return;
        to.executeNative(head + rows.join(QStringLiteral(", ")), bindings);
        rows.clear();
        bindings.clear();
    };
    while (select.step()) {
        QStringList values;
        for (int c = 0; c < columns.size(); ++c) {
            const QString name = QStringLiteral("v%1").arg(bindings.size());
            QVariant value;
            switch (select.storageClass(c)) {
            case SQLITE_INTEGER:
                value = select.integer(c);
                break;
            case SQLITE_FLOAT:
                value = select.real(c);
                break;
            case SQLITE_NULL:
                break;
            default:
                value = select.text(c);
            }
            bindings.emplace_back(name, value);
            values << (dateColumns.contains(columns[c]) ? QStringLiteral("CAST(:%1 AS timestamp)").arg(name)
                                                        : QLatin1Char(':') + name);
        }
        rows << QLatin1Char('(') + values.join(QStringLiteral(", ")) + QLatin1Char(')');
        if (rows.size() == rowsPerStatement)
            flush();
    }
    flush();
}

QString connectionFor(const QString &connection, const QString &database, bool withoutLogin)
{
    QStringList parts;
    for (const QString &part : connection.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = part.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
        if (key == QLatin1String("DATABASE") || (withoutLogin && (key == QLatin1String("UID") || key == QLatin1String("PWD"))))
            continue;
        parts << part;
    }
    parts << QStringLiteral("Database=") + database;
    return parts.join(QLatin1Char(';'));
}

QString createServerDatabase(
    const QString &adminConnection, const QString &database, Seed seed, const Credentials &credentials, const QString &from)
{
    static const QRegularExpression plainName(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    if (!plainName.match(database).hasMatch())
        throw db::DatabaseError(QStringLiteral("The database name %1 must be lower-case letters, digits and '_'").arg(database));
    OdbcDataSource adminSource{QStringLiteral("server administrator"), adminConnection, OdbcDataSource::Dialect::AsWritten};
    {
        OdbcConnection admin(adminSource, {}, {});
        const db::ResultSet exists = admin.executeNative(
            QStringLiteral("SELECT 1 FROM pg_database WHERE datname = :name"), {{QStringLiteral("name"), database}});
        if (!exists.rows.empty())
            throw db::DatabaseError(QStringLiteral("The database %1 exists already on the server").arg(database));
        admin.executeNative(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(identifier(database)));
        createRoles(admin, database, credentials);
    }
    try {
        OdbcDataSource source{QStringLiteral("server administrator"), connectionFor(adminConnection, database, false),
            OdbcDataSource::Dialect::AsWritten};
        OdbcConnection db(source, {}, {});
        db.executeNative(QStringLiteral("REVOKE ALL ON DATABASE %1 FROM PUBLIC").arg(identifier(database)));
        db.executeNative(QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"));
        db.executeNative(QStringLiteral("CREATE EXTENSION orafce"));
        db.executeNative(QStringLiteral("CREATE EXTENSION pgcrypto"));
        db.executeNative(QStringLiteral("ALTER DATABASE %1 SET search_path = oracle, pg_catalog, public").arg(identifier(database)));
        db.executeNative(QStringLiteral("SET search_path = oracle, pg_catalog, public"));
        db.startTransaction();
        runScript(db, schemaSql());
        runScript(db, routinesSql());
        copyRows(db, seed, credentials, from);
        grantAndSecure(db, credentials);
        db.commit();
        db.executeNative(QStringLiteral("ANALYZE"));
    } catch (...) {
        try {
            OdbcConnection admin(adminSource, {}, {});
            admin.executeNative(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(identifier(database)));
        } catch (const db::DatabaseError &) {
            // The first error is the one to report.
        }
        throw;
    }
    return connectionFor(adminConnection, database, true);
}

} // namespace erp::server
