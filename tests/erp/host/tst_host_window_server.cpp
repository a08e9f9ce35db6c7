// The demo host as a user first meets it (HostWindowDrive.h), on the development server: the demo
// database copied onto the private test cluster (scripts/pg-cluster, started by CTest) and reached
// through ODBC under the alias ORVEL_PG, the window's lookups, its search and the preview's report
// all answered by PostgreSQL.
#include "HostWindowDrive.h"
#include "TestCluster.h"
#include "erp/database/Installation.h"
#include "erp/database/server/ServerDatabase.h"

#include <QTemporaryDir>
#include <QtTest>

class TestHostWindowServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void opensReadyFindsTodaysShipmentAndPreviews();
    void cleanupTestCase();

private:
    QTemporaryDir m_root;
    QString m_server; // the administrator's connection, without a database
    QString m_database;
};

void TestHostWindowServer::initTestCase()
{
    QString whyNot;
    m_server = testcluster::adminConnection(QStringLiteral(PG_TEST_DIR), QStringLiteral(PSQLODBC_DRIVER), whyNot);
    if (m_server.isEmpty())
        QSKIP(qPrintable(whyNot));
    QVERIFY(m_root.isValid());
    const QString settingsPath = m_root.filePath(QStringLiteral("config/settings.ini"));
    const QString folder = m_root.filePath(QStringLiteral("db"));
    erp::installDevelopmentDatabase();
    erp::initializeInstallation(folder, erp::Seed::Demo, settingsPath);
    m_database = QStringLiteral("r206_host_%1").arg(QCoreApplication::applicationPid());
    erp::initializeServerInstallation(erp::server::connectionFor(m_server, QStringLiteral("postgres"), false), m_database,
        QStringLiteral("ORVEL_PG"), erp::Seed::Demo, folder, settingsPath);
    qputenv("R206_SETTINGS", settingsPath.toUtf8());
}

void TestHostWindowServer::opensReadyFindsTodaysShipmentAndPreviews()
{
    driveHostWindow(QStringLiteral("ORVEL_PG"), QStringLiteral(PLUGIN_PATH));
}

void TestHostWindowServer::cleanupTestCase()
{
    if (!m_database.isEmpty())
        testcluster::dropDatabase(m_server, m_database);
}

QTEST_MAIN(TestHostWindowServer)
#include "tst_host_window_server.moc"
