#include "TestDatabase.h"

#include "erp/database/Schema.h"
#include "erp/database/Seed.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/Connection.h"
#include "platform/db/sqlite/EngineError.h"
#include "platform/db/sqlite/OracleSession.h"
#include "platform/db/sqlite/Statement.h"
#include "session/OwnConnection.h"

#include <QFile>
#include <QHash>
#include <atomic>
#include <mutex>
#include <stdexcept>

namespace erp {

namespace {

// Digests of throw-away passwords need no strength; a low count keeps connections quick.
constexpr int testKdfIterations = 1000;

struct Registration
{
    TestDatabaseOptions options;
    TestDatabaseLogin login;
};

struct Registry
{
    std::mutex mutex;
    QHash<QString, Registration> entries; // by name without the "mem:" prefix
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

// Builds the registered test database on a new connection; an unregistered name gives the empty
// schema without users.
void buildInMemoryDatabase(sqlite3 *db, db::sqlite::OracleSession &session, const QString &name)
{
    std::optional<Registration> registration;
    {
        Registry &r = registry();
        const std::lock_guard lock(r.mutex);
        if (const auto it = r.entries.constFind(name); it != r.entries.cend())
            registration = *it;
    }
    attachSchemas(db, QString());
    createSchema(db);
    loadErrorWordings(db);
    if (!registration)
        return;

    const TestDatabaseOptions &options = registration->options;
    const TestDatabaseLogin &login = registration->login;
    session.clockOffsetSeconds = options.clockOffsetSeconds;
    storeCredential(db, QStringLiteral("USUARIO"), login.user, login.password, testKdfIterations);
    storeCredential(db, QStringLiteral("ROLE"), QStringLiteral("ORVEL_USER"), login.rolePassword, testKdfIterations);
    if (options.seed == Seed::Demo)
        loadDemoSeed(db, login.user);
    for (qsizetype i = 0; i < options.fixtures.size(); ++i) {
        try {
            db::sqlite::exec(db, options.fixtures.at(i));
        } catch (const db::DatabaseError &error) {
            db::raiseWithText(error, QStringLiteral("%1 (fixture %2)").arg(error.text()).arg(i + 1));
        }
    }
    if (options.generatedBoxes > 0) {
        const bool hasCompanyOne
            = db::sqlite::scalar(db, QStringLiteral("SELECT count(*) FROM orvel_fis.empresa WHERE codigo_empresa = 1"))
                  .toLongLong()
            > 0;
        const ShipmentRef ref = generateShipment(db, options.generatedBoxes,
            hasCompanyOne ? std::optional<int>(1) : std::nullopt, QDate::currentDate(), login.user);
        Registry &r = registry();
        const std::lock_guard lock(r.mutex);
        r.entries[name].login.generated = ref;
    }
    if (options.grantAllCompanies) {
        db::sqlite::Statement grant(db,
            QStringLiteral("INSERT OR IGNORE INTO orvel.usuario_empresa (usuario, codigo_empresa) "
                           "SELECT ?1, codigo_empresa FROM orvel_fis.empresa"));
        grant.bind(1, login.user.toUpper());
        grant.run();
    }
}

} // namespace

TestDatabaseLogin registerTestDatabase(const TestDatabaseOptions &options)
{
    static std::atomic<int> counter{0};
    static std::once_flag installed;
    std::call_once(installed, [] {
        installDevelopmentDatabase();
        setInMemoryBuilder(buildInMemoryDatabase);
    });
    const QString name = QStringLiteral("test-%1").arg(++counter);
    TestDatabaseLogin login;
    login.serverName = QStringLiteral("mem:") + name;
    login.user = options.user;
    login.password = generateSecret(userPasswordLength);
    login.rolePassword = generateSecret(rolePasswordLength);
    Registry &r = registry();
    const std::lock_guard lock(r.mutex);
    r.entries.insert(name, Registration{options, login});
    return login;
}

TestDatabaseLogin openTestDatabase(db::Database &database, const TestDatabaseOptions &options)
{
    TestDatabaseLogin login = registerTestDatabase(options);
    session::configureOwnConnection(database,
        session::OwnLogin{login.serverName, login.user, login.password, login.rolePassword, options.defaultCompany});
    if (!options.afterConnect)
        database.setAfterConnect({});
    database.open();
    {
        Registry &r = registry();
        const std::lock_guard lock(r.mutex);
        login.generated = r.entries.value(login.serverName.mid(4)).login.generated;
    }
    return login;
}

QString readFixture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the fixture " + path.toStdString());
    return QString::fromUtf8(file.readAll());
}

} // namespace erp
