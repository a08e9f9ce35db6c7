// The demo host opens the database it is told, or says why it cannot; it never makes one, and it
// refuses settings whose passwords others may read. Its login gives the session a company the user
// may use, the one asked for or the settings' default, and says why it cannot.
#include "erp/database/Installation.h"
#include "platform/settings/InstallationSettings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestErpHost : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void opensWhatItIsToldOrSaysWhyNot_data();
    void opensWhatItIsToldOrSaysWhyNot();
    void choosesTheSessionsCompany_data();
    void choosesTheSessionsCompany();

private:
    QTemporaryDir m_root;
    QString m_settingsPath;
    QString m_database;
};

void TestErpHost::initTestCase()
{
    QVERIFY(m_root.isValid());
    m_settingsPath = m_root.filePath(QStringLiteral("config/settings.ini"));
    m_database = m_root.filePath(QStringLiteral("db"));
    erp::installDevelopmentDatabase();
    erp::initializeInstallation(m_database, erp::Seed::Demo, m_settingsPath);
}

void TestErpHost::opensWhatItIsToldOrSaysWhyNot_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("settings"); // "private", "readable by others" or "missing"
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error"); // a part of standard error; %S is the settings file

    QTest::newRow("folder") << QStringList{"--db", "DB"} << "private" << 0 << "";
    QTest::newRow("alias") << QStringList{"--db", "orvel_dev"} << "private" << 0 << "";
    QTest::newRow("installation's alias by default") << QStringList{} << "private" << 0 << "";
    QTest::newRow("unknown name") << QStringList{"--db", "novo"} << "private" << 1
                                  << "novo is neither a development database folder nor an alias";
    QTest::newRow("folder that is no database")
        << QStringList{"--db", "."} << "private" << 1 << ". is neither a development database folder";
    QTest::newRow("settings others may read")
        << QStringList{"--db", "DB"} << "readable by others" << 1 << "chmod 600 %S";
    QTest::newRow("no settings file") << QStringList{"--db", "DB"} << "missing" << 1
                                      << "The settings file %S does not exist";
}

void TestErpHost::opensWhatItIsToldOrSaysWhyNot()
{
    QFETCH(QStringList, args);
    QFETCH(QString, settings);
    QFETCH(int, exitCode);
    QFETCH(QString, error);

    const QByteArray settingsBefore = contentOf(m_settingsPath);
    const QFileDevice::Permissions modeBefore = QFile::permissions(m_settingsPath);
    QString settingsPath = m_settingsPath;
    if (settings == QLatin1String("readable by others"))
        QVERIFY(QFile::setPermissions(m_settingsPath, modeBefore | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    else if (settings == QLatin1String("missing"))
        settingsPath = m_root.filePath(QStringLiteral("config/none.ini"));
    QTemporaryDir cwd;
    args.replaceInStrings(QStringLiteral("DB"), m_database);

    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("R206_SETTINGS"), settingsPath);
    host.setProcessEnvironment(environment);
    host.setWorkingDirectory(cwd.path());
    host.start(QStringLiteral(ERP_HOST_EXECUTABLE), QStringList{QStringLiteral("--smoke")} + args);
    QVERIFY(host.waitForFinished(60000));
    QFile::setPermissions(m_settingsPath, modeBefore);
    const QString err = QString::fromUtf8(host.readAllStandardError());

    QVERIFY2(host.exitCode() == exitCode, qPrintable(err));
    QVERIFY2(err.contains(error.replace(QLatin1String("%S"), settingsPath)), qPrintable(err));
    // Nothing made in the current folder, the installation's settings untouched.
    QCOMPARE(QDir(cwd.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    QCOMPARE(contentOf(m_settingsPath), settingsBefore);
}

void TestErpHost::choosesTheSessionsCompany_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("defaultCompany"); // default_company in [host]; empty: no such line
    QTest::addColumn<QString>("output");         // a line of standard output, or a part of standard error

    QTest::newRow("first the user may use") << QStringList{} << "" << "company: 1";
    QTest::newRow("--company") << QStringList{"--company", "2"} << "" << "company: 2";
    QTest::newRow("settings' default") << QStringList{} << "2" << "company: 2";
    QTest::newRow("--company over the settings") << QStringList{"--company", "1"} << "2" << "company: 1";
    QTest::newRow("one the user may not use")
        << QStringList{"--company", "3"} << "" << "the user ORVEL may not use company 3 (--company)";
    QTest::newRow("no such company") << QStringList{"--company", "9"} << "" << "company 9 does not exist (--company)";
    QTest::newRow("not a code") << QStringList{"--company", "1;drop"} << "" << "'1;drop' is not a company code";
    QTest::newRow("settings' default the user may not use")
        << QStringList{} << "3" << "the user ORVEL may not use company 3 (default_company in [host] of %S)";
    QTest::newRow("settings' default not a code") << QStringList{} << "um" << "'um' is not a company code";
}

void TestErpHost::choosesTheSessionsCompany()
{
    QFETCH(QStringList, args);
    QFETCH(QString, defaultCompany);
    QFETCH(QString, output);

    const QByteArray settingsBefore = contentOf(m_settingsPath);
    if (!defaultCompany.isEmpty()) {
        QFile file(m_settingsPath);
        QVERIFY(file.open(QIODevice::Append));
        file.write("\n[host]\ndefault_company=" + defaultCompany.toUtf8() + "\n");
    }
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("R206_SETTINGS"), m_settingsPath);
    host.setProcessEnvironment(environment);
    host.start(QStringLiteral(ERP_HOST_EXECUTABLE), QStringList{"--smoke", "--db", m_database} + args);
    QVERIFY(host.waitForFinished(60000));
    {
        QFile file(m_settingsPath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(settingsBefore);
    }
    const QString out = QString::fromUtf8(host.readAllStandardOutput());
    const QString err = QString::fromUtf8(host.readAllStandardError());

    if (output.startsWith(QLatin1String("company: "))) {
        QVERIFY2(host.exitCode() == 0, qPrintable(err));
        QVERIFY2(out.split(QLatin1Char('\n')).contains(output), qPrintable(out));
        QVERIFY(out.contains(QLatin1String("parameter: DEFAULT COMPANY\n")));
    } else {
        QCOMPARE(host.exitCode(), 1);
        QVERIFY2(err.contains(output.replace(QLatin1String("%S"), m_settingsPath)), qPrintable(err));
        QVERIFY2(!out.contains(QLatin1String("parameter:")), qPrintable(out)); // the plug-in got no session
    }
}

QTEST_GUILESS_MAIN(TestErpHost)
#include "tst_erp_host.moc"
