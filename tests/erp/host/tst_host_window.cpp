// The demo host as a user first meets it, on the embedded demo database (HostWindowDrive.h). The
// plug-in is the real library, loaded as the host loads it (one process of its own: the plug-in
// loads once per process).
#include "HostWindowDrive.h"
#include "erp/database/Installation.h"

#include <QTemporaryDir>
#include <QtTest>

class TestHostWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void opensReadyFindsTodaysShipmentAndPreviews();

private:
    QTemporaryDir m_root;
    QString m_database;
};

void TestHostWindow::initTestCase()
{
    QVERIFY(m_root.isValid());
    const QString settingsPath = m_root.filePath(QStringLiteral("config/settings.ini"));
    m_database = m_root.filePath(QStringLiteral("db"));
    erp::installDevelopmentDatabase();
    erp::initializeInstallation(m_database, erp::Seed::Demo, settingsPath);
    qputenv("R206_SETTINGS", settingsPath.toUtf8());
}

void TestHostWindow::opensReadyFindsTodaysShipmentAndPreviews()
{
    driveHostWindow(m_database, QStringLiteral(PLUGIN_PATH));
}

QTEST_MAIN(TestHostWindow)
#include "tst_host_window.moc"
