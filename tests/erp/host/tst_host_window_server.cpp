// The demo host as a user first meets it (HostWindowDrive.h), on the development server: the demo
// database copied onto the private test cluster (scripts/pg-cluster, started by CTest) and reached
// through ODBC under the alias ORVEL_PG, the window's lookups, its search and the preview's report
// all answered by PostgreSQL.
#include "HostWindowDrive.h"
#include "erp/database/Installation.h"
#include "erp/database/server/ServerDatabase.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/odbc/OdbcConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// KEY=value lines of the cluster's cluster.env.
QHash<QString, QString> clusterEnvironment()
{
    QHash<QString, QString> values;
    QFile file(QStringLiteral(PG_TEST_DIR "/cluster.env"));
    if (!file.open(QIODevice::ReadOnly))
        return values;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (const qsizetype equals = line.indexOf('='); equals > 0)
            values.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
    return values;
}

} // namespace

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
    const QHash<QString, QString> cluster = clusterEnvironment();
    if (cluster.isEmpty())
        QSKIP("No PostgreSQL test cluster: its server programs are missing (scripts/setup installs postgresql-15)");
    if (!QFileInfo::exists(QStringLiteral(PSQLODBC_DRIVER)))
        QSKIP("PostgreSQL's ODBC driver (package odbc-postgresql) is not installed: scripts/setup installs it");
    QVERIFY(m_root.isValid());
    const QString settingsPath = m_root.filePath(QStringLiteral("config/settings.ini"));
    const QString folder = m_root.filePath(QStringLiteral("db"));
    erp::installDevelopmentDatabase();
    erp::initializeInstallation(folder, erp::Seed::Demo, settingsPath);
    m_server = QStringLiteral("Driver=" PSQLODBC_DRIVER ";Servername=%1;Port=%2;UID=postgres")
                   .arg(cluster.value(QStringLiteral("PGHOST")), cluster.value(QStringLiteral("PGPORT")));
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
    if (m_database.isEmpty())
        return;
    try {
        db::odbc::OdbcConnection postgres({QStringLiteral("administrator"),
                                              erp::server::connectionFor(m_server, QStringLiteral("postgres"), false),
                                              db::odbc::OdbcDataSource::Dialect::AsWritten},
            {}, {});
        postgres.executeNative(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_database));
    } catch (const db::DatabaseError &) {
        // The cluster goes away with the suite anyway.
    }
}

QTEST_MAIN(TestHostWindowServer)
#include "tst_host_window_server.moc"
