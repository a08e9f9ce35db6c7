#include "DevDatabase.h"

#include "OdbcDataSources.h"
#include "PlannerStatistics.h"
#include "Routines.h"
#include "Schema.h"
#include "Seed.h"
#include "SessionTable.h"
#include "platform/db/sqlite/Connection.h"
#include "platform/db/sqlite/EngineError.h"
#include "platform/db/sqlite/Statement.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/ParamList.h"
#include "platform/db/sqlite/Catalog.h"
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

// Not a `.db` file, so the driver never attaches it as a schema.
QString mainFile(const QString &dir)
{
    return QDir(dir).absoluteFilePath(QStringLiteral("main.sqlite"));
}

// The folder and any missing parents; the folder itself readable by its owner only.
bool makePrivateFolder(const QString &dir)
{
    const QString absolute = QDir(dir).absolutePath();
    if (QFileInfo(absolute).isDir())
        return true;
    const QFileInfo folder(absolute);
    return QDir().mkpath(folder.absolutePath())
        && QDir().mkdir(absolute, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Kept digests make the login a real one; a folder without them (":memory:", a foreign folder)
// accepts any user.
bool keepsUserCredentials(sqlite3 *db)
{
    if (!db::sqlite::hasSchema(db, QStringLiteral("orvel")))
        return false;
    if (db::sqlite::scalar(db, QStringLiteral("SELECT count(*) FROM orvel.sqlite_master WHERE name = 'credencial'"))
            .toLongLong()
        == 0)
        return false;
    return db::sqlite::scalar(db, QStringLiteral("SELECT count(*) FROM orvel.credencial WHERE tipo = 'USUARIO'"))
               .toLongLong()
        > 0;
}

// The host writes its session rows and the plug-in deletes them on every start-up; two syncs there
// would cost more than the rest of the start-up. Without syncs a killed process still leaves each
// transaction whole (its journal is in the system's cache); only a power loss or system crash during
// such a write may damage orvel.db, which otherwise holds what createDatabase wrote once. The other
// files, and the development database's own writers, keep synchronous = NORMAL.
void relaxSessionFileSyncs(sqlite3 *db)
{
    if (db::sqlite::hasSchema(db, QStringLiteral("orvel")))
        db::sqlite::exec(db, QStringLiteral("PRAGMA orvel.synchronous = OFF"));
}

InMemoryBuilder &inMemoryBuilder()
{
    static InMemoryBuilder builder;
    return builder;
}

// Programs take the password from the installation settings; without the file there is none, and
// that, not a wrong password, is what the user must be told.
[[noreturn]] void refuseNullPassword()
{
    QString message = QStringLiteral("null password given; logon denied");
    const QString path = settings::InstallationSettings::defaultPath();
    if (!QFileInfo::exists(path))
        message += QStringLiteral(" (the settings file %1 does not exist)").arg(path);
    db::raiseOracleError(1005, message);
}

void initializeConnection(sqlite3 *db, db::sqlite::OracleSession &session, const db::ParamList &params)
{
    const QString server = params.valueOr(QStringLiteral("SERVER NAME")).trimmed();
    registerSessionTables(db);
    if (server.startsWith(memoryPrefix, Qt::CaseInsensitive)) {
        if (!inMemoryBuilder())
            db::raiseOracleError(12154, QStringLiteral("TNS:could not resolve the connect identifier specified"));
        inMemoryBuilder()(db, session, server.mid(memoryPrefix.size()));
    } else {
        try {
            session.clockOffsetSeconds = settings::InstallationSettings::load().effectiveClockOffsetSeconds();
        } catch (const settings::SettingsError &error) {
            db::raiseOracleError(12154, error.message());
        }
        relaxSessionFileSyncs(db);
        upgradeSchema(db);
    }

    logOn(db, session, params.valueOr(QStringLiteral("USER NAME")), params.valueOr(QStringLiteral("PASSWORD")));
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

void logOn(sqlite3 *db, db::sqlite::OracleSession &session, const QString &userName, const QString &password)
{
    const QString user = userName.trimmed().toUpper();
    if (keepsUserCredentials(db)) {
        if (password.isEmpty())
            refuseNullPassword();
        const std::optional<bool> accepted = checkCredential(db, QStringLiteral("USUARIO"), user, password);
        if (!accepted.value_or(false))
            db::raiseOracleError(1017, QStringLiteral("invalid username/password; logon denied"));
    }
    startRoutineSession(session, user);
}

void registerCatalog()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        for (const QString &schema : schemaNames())
            db::sqlite::Catalog::addSchema(schema);
        registerRoutines();
    });
}

void attachSchemas(sqlite3 *db, const QString &dir)
{
    for (const QString &schema : schemaNames())
        db::sqlite::attachSchema(db, schema, dir.isEmpty() ? QString() : schemaFile(dir, schema));
}

void installDevelopmentDatabase()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        // Ahead of the embedded driver, so that the data layer's one driver name serves both kinds.
        installOdbcDataSources();
        db::sqlite::registerSqliteDriver();
        registerCatalog();
        db::sqlite::SqliteDriver::setAliasResolver(resolveAlias);
        db::sqlite::SqliteDriver::addConnectionInitializer(initializeConnection);
    });
}

void setInMemoryBuilder(InMemoryBuilder builder)
{
    inMemoryBuilder() = std::move(builder);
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
            db::raiseOracleError(1501,
                QStringLiteral("%1 already holds a database (%2.db)").arg(QDir::toNativeSeparators(dir), schema));
}

void createDatabase(const QString &dir, Seed seed, const Credentials &credentials)
{
    refuseExistingDatabase(dir);
    if (!makePrivateFolder(dir))
        throw db::DatabaseError(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(dir)));

    try {
        db::sqlite::Connection connection(mainFile(dir));
        attachSchemas(connection, dir);
        db::sqlite::Transaction transaction(connection);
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
        transaction.commit();
    } catch (...) {
        QFile::remove(mainFile(dir));
        for (const QString &schema : schemaNames()) {
            QFile::remove(schemaFile(dir, schema));
            for (const char *companion : {"-journal", "-wal", "-shm"})
                QFile::remove(schemaFile(dir, schema) + QLatin1String(companion));
        }
        throw;
    }
}

ShipmentRef generateShipment(const QString &dir, int boxes, std::optional<int> company, std::optional<QDate> departure)
{
    BulkShipments bulk;
    bulk.boxes = boxes;
    bulk.company = company;
    bulk.lastDeparture = departure.value_or(QDate::currentDate());
    return generateShipments(dir, bulk);
}

ShipmentRef generateShipments(const QString &dir, BulkShipments bulk)
{
    if (!isDevelopmentDatabase(dir))
        db::raiseOracleError(
            12154, QStringLiteral("%1 is no development database").arg(QDir::toNativeSeparators(dir)));
    db::sqlite::Connection connection(mainFile(dir));
    attachSchemas(connection, dir);
    // Millions of rows in one transaction: index pages stay in memory instead of being written out
    // and read back (64 MiB for each of the two files that grow).
    for (const char *schema : {"orvel_ven", "orvel_pcp"})
        db::sqlite::exec(connection, QStringLiteral("PRAGMA %1.cache_size = -65536").arg(QLatin1String(schema)));
    const QString user
        = db::sqlite::scalar(connection, QStringLiteral("SELECT min(nome) FROM orvel.credencial WHERE tipo = 'USUARIO'"))
              .toString();
    if (!bulk.lastDeparture.isValid())
        bulk.lastDeparture = QDate::currentDate();
    const ShipmentRef last = generateShipments(connection, bulk, user.isEmpty() ? QStringLiteral("ORVEL") : user);
    // Statistics gathered while the folder was small would now lead the planner astray.
    if (plannerStatisticsNeedWriting(connection))
        writePlannerStatistics(connection);
    return last;
}

} // namespace erp
