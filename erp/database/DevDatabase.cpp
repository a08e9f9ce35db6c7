#include "DevDatabase.h"

#include "InMemoryDatabase.h"
#include "Routines.h"
#include "Schema.h"
#include "Seed.h"
#include "SqliteUtil.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/ParamList.h"
#include "platform/db/sqlite/SqliteDriver.h"
#include "platform/settings/InstallationSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <mutex>

namespace erp {

namespace {

const QString memoryPrefix = QStringLiteral("mem:");

QString schemaFile(const QString &dir, const QString &schema)
{
    return QDir(dir).absoluteFilePath(schema + QStringLiteral(".db"));
}

// Kept digests make the login a real one; a folder without them (":memory:", a foreign folder)
// accepts any user.
bool keepsUserCredentials(sqlite3 *db)
{
    if (!sqlite::hasSchema(db, QStringLiteral("orvel")))
        return false;
    if (sqlite::scalar(db, QStringLiteral("SELECT count(*) FROM orvel.sqlite_master WHERE name = 'credencial'"))
            .toLongLong()
        == 0)
        return false;
    return sqlite::scalar(db, QStringLiteral("SELECT count(*) FROM orvel.credencial WHERE tipo = 'USUARIO'"))
               .toLongLong()
        > 0;
}

void initializeConnection(sqlite3 *db, db::sqlite::OracleSession &session, const db::ParamList &params)
{
    const QString server = params.valueOr(QStringLiteral("SERVER NAME")).trimmed();
    if (server.startsWith(memoryPrefix, Qt::CaseInsensitive)) {
        detail::buildInMemoryDatabase(db, session, server.mid(memoryPrefix.size()));
    } else {
        try {
            session.clockOffsetSeconds = settings::InstallationSettings::load().effectiveClockOffsetSeconds();
        } catch (const settings::SettingsError &error) {
            throw db::DatabaseError(QStringLiteral("ORA-12154: %1").arg(error.message()));
        }
    }

    auto state = std::make_shared<RoutineSession>();
    state->user = params.valueOr(QStringLiteral("USER NAME")).trimmed().toUpper();
    if (keepsUserCredentials(db)) {
        const std::optional<bool> accepted
            = checkCredential(db, QStringLiteral("USUARIO"), state->user, params.valueOr(QStringLiteral("PASSWORD")));
        if (!accepted.value_or(false))
            throw db::DatabaseError(QStringLiteral("ORA-01017: invalid username/password; logon denied"));
    }
    registerRoutines(db, &session, std::move(state));
}

QString resolveAlias(const QString &alias)
{
    if (alias.startsWith(memoryPrefix, Qt::CaseInsensitive))
        return QStringLiteral(":memory:");
    try {
        if (const std::optional<QString> folder = settings::InstallationSettings::load().folderForAlias(alias))
            return *folder;
    } catch (const settings::SettingsError &) {
        // An unreadable settings file resolves nothing; the driver then reports the unknown alias.
    }
    return {};
}

} // namespace

namespace detail {

void attachSchemas(sqlite3 *db, const QString &dir)
{
    sqlite::Statement attach(db, QStringLiteral("ATTACH DATABASE ?1 AS ?2"));
    for (const QString &schema : schemaNames()) {
        attach.bind(1, dir.isEmpty() ? QStringLiteral(":memory:") : schemaFile(dir, schema)).bind(2, schema);
        attach.run();
    }
}

} // namespace detail

void installDevelopmentDatabase()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        db::sqlite::SqliteDriver::instance();
        db::sqlite::SqliteDriver::setAliasResolver(resolveAlias);
        db::sqlite::SqliteDriver::addConnectionInitializer(initializeConnection);
    });
}

bool isDevelopmentDatabase(const QString &dir)
{
    for (const QString &schema : schemaNames())
        if (!QFileInfo(schemaFile(dir, schema)).isFile())
            return false;
    return true;
}

void refuseExistingDatabase(const QString &dir)
{
    for (const QString &schema : schemaNames())
        if (QFileInfo::exists(schemaFile(dir, schema)))
            throw db::DatabaseError(QStringLiteral("ORA-01501: %1 already holds a database (%2.db)")
                                        .arg(QDir::toNativeSeparators(dir), schema));
}

void createDatabase(const QString &dir, Seed seed, const Credentials &credentials)
{
    refuseExistingDatabase(dir);
    if (!QDir().mkpath(dir))
        throw db::DatabaseError(
            QStringLiteral("ORA-01501: cannot create the folder %1").arg(QDir::toNativeSeparators(dir)));

    try {
        sqlite::Connection connection;
        detail::attachSchemas(connection, dir);
        sqlite::exec(connection, QStringLiteral("BEGIN"));
        createSchema(connection);
        loadErrorWordings(connection);
        storeCredential(
            connection, QStringLiteral("USUARIO"), credentials.user, credentials.password, credentials.kdfIterations);
        storeCredential(connection, QStringLiteral("ROLE"), QStringLiteral("ORVEL_USER"), credentials.rolePassword,
            credentials.kdfIterations);
        if (seed == Seed::Demo) {
            loadDemoSeed(connection, credentials.user);
            generateShipment(connection, 240, 1, QDate::currentDate(), credentials.user);
        }
        sqlite::exec(connection, QStringLiteral("COMMIT"));
    } catch (...) {
        for (const QString &schema : schemaNames()) {
            QFile::remove(schemaFile(dir, schema));
            QFile::remove(schemaFile(dir, schema) + QStringLiteral("-journal"));
        }
        throw;
    }
}

ShipmentRef generateShipment(const QString &dir, int boxes, std::optional<int> company, std::optional<QDate> departure)
{
    if (!isDevelopmentDatabase(dir))
        throw db::DatabaseError(
            QStringLiteral("ORA-12154: %1 is no development database").arg(QDir::toNativeSeparators(dir)));
    sqlite::Connection connection;
    detail::attachSchemas(connection, dir);
    const QString user
        = sqlite::scalar(connection, QStringLiteral("SELECT min(nome) FROM orvel.credencial WHERE tipo = 'USUARIO'"))
              .toString();
    return generateShipment(connection, boxes, company, departure.value_or(QDate::currentDate()),
        user.isEmpty() ? QStringLiteral("ORVEL") : user);
}

} // namespace erp
