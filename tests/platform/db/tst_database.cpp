// The database component's three states, handle adoption across sessions, and the after-connect hook.
#include "DbFixture.h"

#include "platform/db/DatabaseError.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using db::Database;
using State = db::Database::State;

namespace {
int countRows(Database &database, const QString &table)
{
    db::Query query;
    query.setDatabase(&database);
    query.setSql(QStringLiteral("select count(*) as n from ") + table);
    query.open();
    return int(query.fieldByName(QStringLiteral("n")).asInteger());
}

} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { db::sqlite::registerSqliteDriver(); }
    void ownConnectionRunsAfterConnectOnce()
    {
        Database database;
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.params().lines() << QStringLiteral("SERVER NAME=:memory:");
        int runs = 0;
        database.setAfterConnect([&](Database &connected) {
            ++runs;
            QCOMPARE(connected.state(), State::OwnConnection);
            exec(connected, QStringLiteral("create table marker (x integer)"));
        });
        QCOMPARE(database.state(), State::Closed);
        QVERIFY(!database.handle());

        db::Query query;
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql(QStringLiteral("select count(*) from marker"));
        query.open(); // opens the component on demand
        QCOMPARE(database.state(), State::OwnConnection);
        QVERIFY(database.handle());
        QCOMPARE(runs, 1);
        query.close();
        query.open();
        QCOMPARE(runs, 1);

        database.close();
        QCOMPARE(database.state(), State::Closed);
        QVERIFY(!query.active());
        database.open();
        QCOMPARE(runs, 2);
    }

    void failingAfterConnectLeavesItClosed()
    {
        Database database;
        database.params().lines() << QStringLiteral("SERVER NAME=:memory:");
        int runs = 0;
        database.setAfterConnect([&](Database &connected) {
            ++runs;
            exec(connected, QStringLiteral("select * from no_such_table"));
        });
        QVERIFY(errorOf([&] { database.open(); }).startsWith(QLatin1String("ORA-00942")));
        QCOMPARE(database.state(), State::Closed);
        QVERIFY(!database.handle());
        QVERIFY(errorOf([&] { database.open(); }).startsWith(QLatin1String("ORA-00942")));
        QCOMPARE(runs, 2);
    }

    void adoptsHandleWithoutLoggingInAndLetsItGo()
    {
        auto host = openMemoryDatabase(QStringLiteral("HOST"));
        exec(*host, QStringLiteral("create table t (x integer)"));
        exec(*host, QStringLiteral("insert into t values (1), (2)"));

        int runs = 0;
        {
            Database plugin;
            plugin.setDatabaseName(QStringLiteral("Data_Base"));
            plugin.params().lines() << QStringLiteral("SERVER NAME=/no/such/place");
            plugin.setAfterConnect([&](Database &) { ++runs; });
            plugin.setHandle(host->handle());
            QCOMPARE(plugin.state(), State::AdoptedHandle);
            QCOMPARE(plugin.handle(), host->handle());
            QCOMPARE(countRows(plugin, QStringLiteral("t")), 2); // the host's own data, same connection

            plugin.close();
            QCOMPARE(plugin.state(), State::Closed);
            QCOMPARE(countRows(*host, QStringLiteral("t")), 2);
            plugin.setHandle(host->handle());
        } // freed while adopted
        QCOMPARE(runs, 0);
        QCOMPARE(host->state(), State::OwnConnection);
        QCOMPARE(countRows(*host, QStringLiteral("t")), 2);
    }

    void refusesHandleOfAnotherSession()
    {
        db::Session other;
        auto foreign = openMemoryDatabase(QStringLiteral("FOREIGN"), other);
        auto host = openMemoryDatabase(QStringLiteral("HOST"));

        Database plugin;
        plugin.setHandle(host->handle());
        const QString message = errorOf([&] { plugin.setHandle(foreign->handle()); });
        QCOMPARE(message, QStringLiteral("Database handle owned by a different session"));
        QCOMPARE(plugin.state(), State::Closed);
        QVERIFY(!plugin.handle());
        // A value that was never a handle is refused the same way, without being touched.
        QCOMPARE(errorOf([&] { plugin.setHandle(reinterpret_cast<db::DBHandle>(0x1234)); }), message);
        QCOMPARE(countRows(*foreign, QStringLiteral("sqlite_master")), 0);
    }

    void nullHandleOnlyCloses()
    {
        auto host = openMemoryDatabase(QStringLiteral("HOST"));
        Database plugin;
        plugin.setHandle(host->handle());
        plugin.setHandle(nullptr);
        QCOMPARE(plugin.state(), State::Closed);
        QCOMPARE(host->state(), State::OwnConnection);
    }

    void handleClosedByItsOwnerIsForgotten()
    {
        auto host = openMemoryDatabase(QStringLiteral("HOST"));
        Database plugin;
        plugin.setHandle(host->handle());
        host->close();
        QCOMPARE(errorOf([&] { countRows(plugin, QStringLiteral("sqlite_master")); }),
                 QStringLiteral("Database handle is no longer valid"));
        QCOMPARE(plugin.state(), State::Closed);
    }

    void closingClosesEveryAttachedDataset()
    {
        auto database = openMemoryDatabase(QStringLiteral("Data_Base"));
        db::Query a, b;
        for (db::Query *query : {&a, &b}) {
            query->setDatabaseName(QStringLiteral("Data_Base"));
            query->setSql(QStringLiteral("select 1 as one"));
            query->open();
        }
        database->closeDataSets();
        QVERIFY(!a.active());
        QVERIFY(!b.active());
        QCOMPARE(database->state(), State::OwnConnection);
    }

    void badConfigurationIsAClearError_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unknown server") << "ORACLE" << "/no/such/folder" << "ORA-12154: TNS:could not resolve the connect identifier specified";
        QTest::newRow("no server") << "ORACLE" << "" << "ORA-12154: TNS:could not resolve the connect identifier specified";
        QTest::newRow("unknown driver") << "NOPE" << ":memory:" << "Driver 'NOPE' not found";
    }
    void badConfigurationIsAClearError()
    {
        QFETCH(QString, driver);
        QFETCH(QString, server);
        QFETCH(QString, expected);
        Database database;
        database.setDriverName(driver);
        database.params().lines() << QStringLiteral("SERVER NAME=") + server;
        QCOMPARE(errorOf([&] { database.open(); }), expected);
        QCOMPARE(database.state(), State::Closed);
    }

    void folderWithoutSchemaFilesIsRefusedUntouched()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        Database database;
        database.setDriverName(QStringLiteral("ORACLE"));
        database.params().lines() << QStringLiteral("SERVER NAME=") + folder.path();
        QCOMPARE(errorOf([&] { database.open(); }),
            QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier specified"));
        QVERIFY(QDir(folder.path()).isEmpty());
    }

    void queryOnUnknownDatabaseName()
    {
        db::Query query;
        query.setDatabaseName(QStringLiteral("Nowhere"));
        query.setSql(QStringLiteral("select 1"));
        QCOMPARE(errorOf([&] { query.open(); }), QStringLiteral("Database 'Nowhere' not found"));
        QVERIFY(!query.active());
    }

    void duplicateDatabaseNameRefused()
    {
        Database first;
        first.setDatabaseName(QStringLiteral("Data_Base"));
        Database second;
        QCOMPARE(errorOf([&] { second.setDatabaseName(QStringLiteral("DATA_BASE")); }),
                 QStringLiteral("Duplicate database name 'DATA_BASE'"));
        QCOMPARE(db::Session::defaultSession().findDatabase(QStringLiteral("data_base")), &first);
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
