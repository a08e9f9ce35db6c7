#include "OdbcDataSources.h"

#include "DevDatabase.h"
#include "Schema.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/ParamList.h"
#include "platform/db/odbc/OdbcConnection.h"
#include "platform/db/odbc/OdbcDriver.h"
#include "platform/db/sqlite/SqliteDriver.h"
#include "platform/settings/InstallationSettings.h"

#include <QDir>
#include <mutex>

namespace erp {

namespace {

std::optional<settings::InstallationSettings::OdbcAlias> odbcAliasOf(const QString &alias)
{
    if (alias.isEmpty())
        return std::nullopt;
    try {
        return settings::InstallationSettings::load().odbcAlias(alias);
    } catch (const settings::SettingsError &) {
        // An unreadable settings file resolves nothing; the embedded driver then reports the alias.
        return std::nullopt;
    }
}

std::optional<db::odbc::OdbcDataSource> resolveDataSource(const QString &alias)
{
    const auto odbc = odbcAliasOf(alias);
    if (!odbc)
        return std::nullopt;
    return db::odbc::OdbcDataSource{alias, odbc->connection, odbc->translateDialect};
}

QString quotedIdentifier(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// As the embedded driver attaches a folder's schema files, through the data source's connection.
void attachSchemaFiles(db::odbc::OdbcConnection &connection, const QString &folder)
{
    if (!isDevelopmentDatabase(folder))
        db::raiseOracleError(12154, QStringLiteral("the schema folder %1 of the ODBC alias %2 is no development database")
                                        .arg(QDir::toNativeSeparators(folder), connection.dataSource().name));
    const db::ResultSet attached = connection.executeNative(QStringLiteral("SELECT name FROM pragma_database_list"));
    for (const QString &schema : schemaNames()) {
        const bool present = std::any_of(attached.rows.begin(), attached.rows.end(),
            [&](const auto &row) { return row.at(0).toString().compare(schema, Qt::CaseInsensitive) == 0; });
        if (present)
            continue;
        connection.executeNative(QStringLiteral("ATTACH DATABASE :file AS :schema"),
            {{QStringLiteral("file"), QDir(folder).absoluteFilePath(schema + QStringLiteral(".db"))},
                {QStringLiteral("schema"), schema}});
        const QString prefix = QStringLiteral("PRAGMA ") + quotedIdentifier(schema) + QLatin1Char('.');
        connection.executeNative(prefix + QStringLiteral("secure_delete = ON"));
        connection.executeNative(prefix + QStringLiteral("journal_mode = DELETE"));
        connection.executeNative(prefix + QStringLiteral("synchronous = NORMAL"));
    }
}

void initializeOdbcConnection(db::odbc::OdbcConnection &connection, const db::ParamList &params)
{
    if (!connection.translatesDialect())
        return; // an Oracle server: the after-connect sequence is all
    const QString alias = connection.dataSource().name;
    const auto odbc = odbcAliasOf(alias);
    qint64 clockOffset = 0;
    try {
        clockOffset = settings::InstallationSettings::load().effectiveClockOffsetSeconds();
    } catch (const settings::SettingsError &error) {
        db::raiseOracleError(12154, error.message());
    }
    if (odbc && !odbc->schemaFolder.isEmpty())
        attachSchemaFiles(connection, odbc->schemaFolder);
    try {
        connection.executeNative(QStringLiteral("SELECT \"sys.r206_logon\"(:usr, :pwd, :clock)"),
            {{QStringLiteral("usr"), params.valueOr(QStringLiteral("USER NAME"))},
                {QStringLiteral("pwd"), params.valueOr(QStringLiteral("PASSWORD"))},
                {QStringLiteral("clock"), clockOffset}});
    } catch (const db::DatabaseError &error) {
        if (error.oracleCode() != 904)
            throw;
        db::raiseOracleError(12154, QStringLiteral("the ODBC data source of %1 does not load the development "
                                                   "database's SQLite extension (LoadExt=.../libr206sqlite.so)")
                                        .arg(alias));
    }
}

} // namespace

void installOdbcDataSources()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        db::odbc::registerOdbcDriver(std::make_shared<db::sqlite::SqliteDriver>());
        db::odbc::OdbcDriver::setDataSourceResolver(resolveDataSource);
        db::odbc::OdbcDriver::addConnectionInitializer(initializeOdbcConnection);
    });
}

} // namespace erp
