#include "ReportJoins.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "session/AfterConnectSequence.h"
#include "support/TestDatabase.h"

#include <QtTest>

namespace {

QVariant scalar(db::Database &database, const QString &sql, const QList<std::pair<QString, QVariant>> &params = {})
{
    db::Query query;
    query.setDatabase(&database);
    query.setSql(sql);
    for (const auto &[name, value] : params)
        query.paramByName(name).setValue(value);
    query.open();
    return query.isEmpty() ? QVariant() : query.field(0).value();
}

QString messageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const db::DatabaseError &error) {
        return error.message();
    }
    return {};
}

erp::TestDatabaseOptions fixtureOptions()
{
    erp::TestDatabaseOptions options;
    options.afterConnect = false;
    options.fixtures << erp::readFixture(QStringLiteral(FIXTURE_DIR "/two_companies.sql"));
    return options;
}

} // namespace

// In-memory development databases for the tests of the whole project.
class TestTestDatabase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixturesAreLoadedAndPermissionsGranted();
    void everyConnectionStartsAfresh();
    void aFailingFixtureRefusesTheLogin();
    void theLoginIsChecked();
    void anUnregisteredNameGivesTheEmptySchema();
    void generatedShipmentIsReported();
    void afterConnectSequenceSetsRoleFormatAndCompany_data();
    void afterConnectSequenceSetsRoleFormatAndCompany();
    void aWrongRolePasswordStopsTheConnection_data();
    void aWrongRolePasswordStopsTheConnection();
};

void TestTestDatabase::fixturesAreLoadedAndPermissionsGranted()
{
    db::Database database;
    erp::openTestDatabase(database, fixtureOptions());
    QVERIFY(database.connected());
    QCOMPARE(scalar(database, QStringLiteral("SELECT count(*) FROM orvel_fis.empresa")).toInt(), 2);
    QCOMPARE(scalar(database, reportBoxCount(Lots::Traced), {{QStringLiteral("empresa"), 7}, {QStringLiteral("romaneio"), 40}}).toInt(), 2);
    QCOMPARE(scalar(database, QStringLiteral("SELECT ORVEL.PERMISSAO_EMPRESA(7) FROM DUAL")).toInt(), 1);
    QCOMPARE(scalar(database, QStringLiteral("SELECT ORVEL.PERMISSAO_EMPRESA(2) FROM DUAL")).toInt(), 0);
    QVERIFY(scalar(database, QStringLiteral("SELECT count(*) FROM orvel.mensagem_erro")).toInt() > 0);

    erp::TestDatabaseOptions ungranted = fixtureOptions();
    ungranted.grantAllCompanies = false;
    db::Database other;
    erp::openTestDatabase(other, ungranted);
    QCOMPARE(scalar(other, QStringLiteral("SELECT ORVEL.PERMISSAO_EMPRESA(7) FROM DUAL")).toInt(), 0);
    QCOMPARE(scalar(other, QStringLiteral("SELECT count(*) FROM orvel.usuario_empresa")).toInt(), 0);
}

void TestTestDatabase::everyConnectionStartsAfresh()
{
    db::Database first;
    db::Database second;
    erp::openTestDatabase(first, fixtureOptions());
    erp::openTestDatabase(second, fixtureOptions());
    db::Query insert;
    insert.setDatabase(&first);
    insert.setSql(QStringLiteral("INSERT INTO orvel_fis.empresa (codigo_empresa) VALUES (3)"));
    insert.execSql();
    const QString count = QStringLiteral("SELECT count(*) FROM orvel_fis.empresa");
    QCOMPARE(scalar(first, count).toInt(), 3);
    QCOMPARE(scalar(second, count).toInt(), 2);
    first.close();
    first.open();
    QCOMPARE(scalar(first, count).toInt(), 2);
}

void TestTestDatabase::aFailingFixtureRefusesTheLogin()
{
    erp::TestDatabaseOptions options = fixtureOptions();
    options.fixtures << QStringLiteral("INSERT INTO orvel_fis.nao_existe VALUES (1);");
    db::Database database;
    const QString message = messageOf([&] { erp::openTestDatabase(database, options); });
    QVERIFY2(message.startsWith(QLatin1String("ORA-00942")), qPrintable(message));
    QVERIFY(message.contains(QLatin1String("fixture 2")));
    QVERIFY(!database.connected());
}

void TestTestDatabase::theLoginIsChecked()
{
    erp::TestDatabaseOptions options;
    options.afterConnect = false;
    const erp::TestDatabaseLogin login = erp::registerTestDatabase(options);
    QCOMPARE(login.rolePassword.size(), 29);
    const auto connect = [&](const QString &password) {
        db::Database database;
        database.setParams(db::ParamList({QStringLiteral("SERVER NAME=") + login.serverName, QStringLiteral("USER NAME=") + login.user,
                                          QStringLiteral("PASSWORD=") + password}));
        return messageOf([&] { database.open(); });
    };
    QCOMPARE(connect(login.password), QString());
    QCOMPARE(connect(login.password + QLatin1Char('X')), QStringLiteral("ORA-01017: invalid username/password; logon denied"));
}

void TestTestDatabase::anUnregisteredNameGivesTheEmptySchema()
{
    erp::installDevelopmentDatabase();
    db::Database database;
    database.setParams(db::ParamList({QStringLiteral("SERVER NAME=mem:nobody-registered-this"), QStringLiteral("USER NAME=QUALQUER")}));
    database.open();
    QCOMPARE(scalar(database, QStringLiteral("SELECT count(*) FROM orvel_fis.empresa")).toInt(), 0);
    QCOMPARE(scalar(database, QStringLiteral("SELECT count(*) FROM orvel.credencial")).toInt(), 0);
    QVERIFY(scalar(database, QStringLiteral("SELECT count(*) FROM orvel.mensagem_erro")).toInt() > 0);
}

void TestTestDatabase::generatedShipmentIsReported()
{
    erp::TestDatabaseOptions options;
    options.afterConnect = false;
    options.generatedBoxes = 300;
    db::Database database;
    const erp::TestDatabaseLogin login = erp::openTestDatabase(database, options);
    QVERIFY(login.generated.has_value());
    const auto boxCount = [&](Lots lots) {
        return scalar(database, reportBoxCount(lots),
                      {{QStringLiteral("empresa"), login.generated->company}, {QStringLiteral("romaneio"), login.generated->shipment}})
            .toInt();
    };
    QCOMPARE(boxCount(Lots::Traced) + boxCount(Lots::Untraced), 300);
}

void TestTestDatabase::afterConnectSequenceSetsRoleFormatAndCompany_data()
{
    QTest::addColumn<QString>("defaultCompany");
    QTest::addColumn<int>("expected");
    QTest::newRow("given") << QStringLiteral("7") << 7;
    QTest::newRow("missing") << QString() << 1;
    QTest::newRow("not a number") << QStringLiteral("sete") << 1;
}

void TestTestDatabase::afterConnectSequenceSetsRoleFormatAndCompany()
{
    QFETCH(QString, defaultCompany);
    QFETCH(int, expected);
    erp::TestDatabaseOptions options = fixtureOptions();
    options.afterConnect = true;
    options.defaultCompany = defaultCompany;
    db::Database database;
    erp::openTestDatabase(database, options);
    QCOMPARE(scalar(database, QStringLiteral("select ORVEL.PKG_ORVEL.Get_Empresa EMPRESA from dual")).toInt(), expected);
    // The session's date format is day/month/year: a text date compares with a date column.
    QCOMPARE(scalar(database, QStringLiteral("select count(*) from orvel_ven.romaneio r where r.data_saida = '01/12/2026'")).toInt(), 1);
}

void TestTestDatabase::aWrongRolePasswordStopsTheConnection_data()
{
    QTest::addColumn<QString>("rolePassword");
    QTest::newRow("wrong") << QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    QTest::newRow("would change the statement") << QStringLiteral("X; DELETE FROM orvel_fis.empresa");
}

void TestTestDatabase::aWrongRolePasswordStopsTheConnection()
{
    QFETCH(QString, rolePassword);
    erp::TestDatabaseOptions options = fixtureOptions();
    options.afterConnect = false;
    db::Database database;
    erp::openTestDatabase(database, options);
    database.close();
    database.setAfterConnect(
        [rolePassword](db::Database &connected) { session::runAfterConnectSequence(connected, rolePassword); });
    const QString message = messageOf([&] { database.open(); });
    QCOMPARE(message, QStringLiteral("ORA-01979: missing or invalid password for role 'ORVEL_USER'"));
    QVERIFY(!database.connected());
    database.setAfterConnect({});
    database.open();
    QCOMPARE(scalar(database, QStringLiteral("SELECT count(*) FROM orvel_fis.empresa")).toInt(), 2);
}

QTEST_GUILESS_MAIN(TestTestDatabase)
#include "tst_test_database.moc"
