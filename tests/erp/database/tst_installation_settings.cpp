/*
 * Checks how InstallationSettings finds, reads, validates and writes an INI file, and how
 * environment variables take precedence over it. Tests that need a file put it in their own
 * temporary directory, load it, and often save and load again, so reading and writing are checked
 * against each other. Tests that touch the environment first create an EnvironmentGuard, whose
 * destructor puts the old value back even when a failed check returns early. Refused input is
 * expected to raise SettingsError with a message that helps the user without revealing a secret.
 */
#include "platform/settings/InstallationSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using settings::InstallationSettings;

// Restores an environment variable when the test leaves.
class EnvironmentGuard
{
public:
    // The old state is captured before the test changes anything, so a guard must be constructed
    // ahead of the first qputenv or qunsetenv for that name.
    explicit EnvironmentGuard(const char *name) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_value(qgetenv(name)) {}
    ~EnvironmentGuard()
    {
        // A variable that was set but empty differs from one that was unset. qgetenv gives an
        // empty array for both, so the flag decides which state to recreate.
        if (m_had)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard. The string literals used here
    // do.
    const char *m_name;
    bool m_had;
    QByteArray m_value;
};

// Qt Test runs the private slots as tests. A slot ending in _data supplies rows to the slot of the
// same name without that suffix, which then runs once per row, so the two names must stay matched.
class TestInstallationSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultPath_data();
    void defaultPath();
    void roundTrip();
    void handWrittenFile();
    void missingFileGivesEmptySettings();
    void odbcAliases();
    void exposedConnectionPasswordIsRefused();
    void writtenForTheOwnerOnly();
    void lineBreaksAreRefusedWithoutShowingTheValue();
    void clockOffset_data();
    void clockOffset();
    void clockOffsetBeyondTheDateRangeIsRefused_data();
    void clockOffsetBeyondTheDateRangeIsRefused();
};

// An empty byte array in a row means the variable is unset. The rows descend in precedence: the
// explicit file, then an absolute XDG directory, then .config under the home directory.
void TestInstallationSettings::defaultPath_data()
{
    QTest::addColumn<QByteArray>("settingsVariable");
    QTest::addColumn<QByteArray>("configHome");
    QTest::addColumn<QString>("expected");
    const QString home = QDir::homePath();
    QTest::newRow("named by R206_SETTINGS") << QByteArray("/srv/r206/site.ini") << QByteArray("/xdg") << QStringLiteral("/srv/r206/site.ini");
    QTest::newRow("XDG config home") << QByteArray() << QByteArray("/xdg") << QStringLiteral("/xdg/r206/settings.ini");
    // A relative directory would make the result depend on the working directory, so the expected
    // path is the same as with no XDG value.
    QTest::newRow("relative XDG ignored") << QByteArray() << QByteArray("relative") << home + QStringLiteral("/.config/r206/settings.ini");
    QTest::newRow("home") << QByteArray() << QByteArray() << home + QStringLiteral("/.config/r206/settings.ini");
}

void TestInstallationSettings::defaultPath()
{
    QFETCH(QByteArray, settingsVariable);
    QFETCH(QByteArray, configHome);
    QFETCH(QString, expected);
    const EnvironmentGuard settingsGuard("R206_SETTINGS");
    const EnvironmentGuard xdgGuard("XDG_CONFIG_HOME");
    settingsVariable.isEmpty() ? qunsetenv("R206_SETTINGS") : qputenv("R206_SETTINGS", settingsVariable);
    configHome.isEmpty() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", configHome);
    QCOMPARE(InstallationSettings::defaultPath(), expected);
}

// The folder "sub" does not exist beforehand, so save has to create it. The values are chosen to
// strain the format: a negative offset, and a folder containing both a space and an equals sign,
// which survives only if a line is split at its first "=".
void TestInstallationSettings::roundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/settings.ini"));
    InstallationSettings written;
    written.serverAlias = QStringLiteral("ORVEL_DEV");
    written.userName = QStringLiteral("ORVEL");
    written.password = QStringLiteral("P4SSW0RD");
    written.rolePassword = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ012");
    written.clockOffsetSeconds = -10800;
    written.setAliasFolder(QStringLiteral("Orvel_Dev"), QStringLiteral("/data/dev db/a=b"));
    written.setAliasFolder(QStringLiteral("TESTE"), QStringLiteral("/data/teste"));
    written.save(path);

    const InstallationSettings read = InstallationSettings::load(path);
    QCOMPARE(read.serverAlias, written.serverAlias);
    QCOMPARE(read.userName, written.userName);
    QCOMPARE(read.password, written.password);
    QCOMPARE(read.rolePassword, written.rolePassword);
    QCOMPARE(read.clockOffsetSeconds, written.clockOffsetSeconds);
    QCOMPARE(read.aliasFolders(), written.aliasFolders());
    // Stored as "Orvel_Dev" and found as "orvel_dev": alias lookup ignores case.
    QCOMPARE(read.folderForAlias(QStringLiteral("orvel_dev")), std::optional<QString>(QStringLiteral("/data/dev db/a=b")));
    QCOMPARE(read.folderForAlias(QStringLiteral("OUTRO")), std::nullopt);
}

void TestInstallationSettings::handWrittenFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    QFile file(path);
    // It holds a password: private, or it would be refused.
    QVERIFY(file.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // Covers what people type by hand: both comment styles, section and key names in mixed case,
    // blanks around keys and values, duplicates, and entries the class has no field for. "  user =
    // consulta  " must yield exactly "consulta".
    file.write("# comment\n; another\n[Database]\n  user = consulta  \nrole_password=R0LE\nextra_key=kept\n"
               "clock_offset_seconds=not a number\n[aliases]\nPROD=/a\nprod=/b\n[printing]\nprinter=Laser 1\n"
               "[Host]\n Default_Company = 2 \ndefault_company=5\n");
    // Closing flushes the buffered text. Without it, load could see an empty or partial file.
    file.close();

    InstallationSettings read = InstallationSettings::load(path);
    QCOMPARE(read.userName, QStringLiteral("consulta"));
    QCOMPARE(read.rolePassword, QStringLiteral("R0LE"));
    // Text that is not a number falls back to zero instead of making the whole load fail.
    QCOMPARE(read.clockOffsetSeconds, qint64(0));
    QCOMPARE(read.folderForAlias(QStringLiteral("prod")), std::optional<QString>(QStringLiteral("/a"))); // first line wins
    QCOMPARE(read.otherValue(QStringLiteral("host"), QStringLiteral("default_company")),
        std::optional<QString>(QStringLiteral("2"))); // first line wins here too
    // The key exists only under [Host], so a lookup must respect the section and not search the
    // whole file.
    QCOMPARE(read.otherValue(QStringLiteral("printing"), QStringLiteral("default_company")), std::nullopt);

    // Changing one field and saving must leave unrelated keys and sections in the file, since
    // other users of it may depend on them.
    read.password = QStringLiteral("NEW");
    read.save(path);
    QFile again(path);
    QVERIFY(again.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(again.readAll());
    QVERIFY(text.contains(QLatin1String("extra_key=kept")));
    QVERIFY(text.contains(QLatin1String("[printing]\nprinter=Laser 1")));
    QCOMPARE(InstallationSettings::load(path).password, QStringLiteral("NEW"));
}

void TestInstallationSettings::odbcAliases()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // The alias name is the part of the section header after "odbc", matched without regard to
    // case. A connection has equals signs of its own: "connection=DSN=ERP;Timeout=10" gives
    // "DSN=ERP;Timeout=10". PROD omits translate_dialect, which must then read as false.
    file.write("[database]\nserver_alias=PROD\n[aliases]\nDEV=/dev-db\n"
               "[odbc Prod]\nconnection=DSN=ERP;Timeout=10\n\n"
               "[ODBC LITE]\nconnection=DRIVER=SQLite3;Database=/x/main.sqlite\ntranslate_dialect=YES\n"
               "schema_folder=/x\n");
    file.close();

    InstallationSettings read = InstallationSettings::load(path);
    const auto prod = read.odbcAlias(QStringLiteral("prod"));
    QVERIFY(prod.has_value());
    QCOMPARE(prod->connection, QStringLiteral("DSN=ERP;Timeout=10"));
    QCOMPARE(prod->translateDialect, false);
    const auto lite = read.odbcAlias(QStringLiteral("Lite"));
    QVERIFY(lite.has_value());
    QCOMPARE(lite->translateDialect, true);
    QCOMPARE(lite->schemaFolder, QStringLiteral("/x"));
    QVERIFY(!read.odbcAlias(QStringLiteral("DEV")).has_value()); // an embedded alias
    // PROD is the server alias and has an ODBC section, but no line under [aliases], so it has no
    // folder.
    QVERIFY(!read.folderForAlias(QStringLiteral("PROD")).has_value());

    // The file spells this alias "Prod". Setting "PROD" must take the place of that definition, so
    // that the later lookup returns DSN=OTHER and not the old connection.
    read.setOdbcAlias(QStringLiteral("PROD"), {QStringLiteral("DSN=OTHER"), false, {}});
    read.setOdbcAlias(QStringLiteral("NEW"), {QStringLiteral("DSN=NEW"), true, QStringLiteral("/n")});
    read.save(path);
    const InstallationSettings again = InstallationSettings::load(path);
    QCOMPARE(again.odbcAlias(QStringLiteral("prod"))->connection, QStringLiteral("DSN=OTHER"));
    QCOMPARE(again.odbcAlias(QStringLiteral("new"))->schemaFolder, QStringLiteral("/n"));
    QCOMPARE(again.odbcAlias(QStringLiteral("lite"))->connection, lite->connection);
    // The line break is refused by the setter itself, before any save. Written out, "PWD=B" would
    // become a separate line of the file.
    QVERIFY_THROWS_EXCEPTION(settings::SettingsError,
        read.setOdbcAlias(QStringLiteral("X"), {QStringLiteral("DSN=A\nPWD=B"), false, {}}));
}

void TestInstallationSettings::exposedConnectionPasswordIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[odbc PROD]\nconnection=DSN=ERP;PWD=segredo\n");
    file.close();
    // Sets mode 0604 explicitly, so the outcome does not depend on the process umask.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    try {
        InstallationSettings::load(path);
        QFAIL("an exposed connection password was used");
    } catch (const settings::SettingsError &error) {
        QVERIFY(error.message().contains(QLatin1String("chmod 600")));
        // The message may end up on screen or in a log, so it must give the remedy but not the
        // password.
        QVERIFY(!error.message().contains(QLatin1String("segredo")));
    }
    // The same content loads once the mode is 0600, which shows that the permissions alone caused
    // the refusal.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(InstallationSettings::load(path).odbcAlias(QStringLiteral("PROD"))->connection,
        QStringLiteral("DSN=ERP;PWD=segredo"));
}

// A missing file is not an error: load returns an object with empty values, so a first start needs
// no file.
void TestInstallationSettings::missingFileGivesEmptySettings()
{
    QTemporaryDir dir;
    const InstallationSettings read = InstallationSettings::load(dir.filePath(QStringLiteral("none.ini")));
    QVERIFY(read.serverAlias.isEmpty());
    QVERIFY(read.rolePassword.isEmpty());
    QVERIFY(read.aliasFolders().isEmpty());
}

void TestInstallationSettings::writtenForTheOwnerOnly()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cfg/settings.ini"));
    // With a zero mask the system removes no permission bits, so whatever privacy is found below
    // comes from save itself.
    const mode_t previous = umask(0); // the most permissive process setting
    InstallationSettings settings;
    settings.rolePassword = QStringLiteral("SECRET1");
    settings.save(path);

    // A file that others could read is replaced by a private one.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    // Confirms the file really is exposed before the second save. Otherwise the later checks could
    // pass without testing the replacement.
    QVERIFY(InstallationSettings::isExposed(path));
    settings.rolePassword = QStringLiteral("SECRET2");
    settings.save(path);
    umask(previous);

    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Qt also reports the current user's rights through the User flags. They are masked out so
    // that the comparison covers owner, group and others, and mode 0600 is the only match.
    QCOMPARE(QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), owner);
    QVERIFY(!InstallationSettings::isExposed(path));
    const QFileDevice::Permissions folder = QFileInfo(dir.filePath(QStringLiteral("cfg"))).permissions();
    QVERIFY(!(folder & (QFileDevice::ReadOther | QFileDevice::ReadGroup)));
    QCOMPARE(InstallationSettings::load(path).rolePassword, QStringLiteral("SECRET2"));
    // No temporary file stays behind.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("cfg"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
#else
    QSKIP("POSIX permissions only");
#endif
}

void TestInstallationSettings::lineBreaksAreRefusedWithoutShowingTheValue()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    InstallationSettings settings;
    // Written unchecked, this password would become two lines, and the second would be read back
    // as a role password of "HIJACK".
    settings.password = QStringLiteral("ABC\nrole_password=HIJACK");
    try {
        settings.save(path);
        QFAIL("saved a value with a line break");
    } catch (const settings::SettingsError &error) {
        QVERIFY(error.message().contains(QLatin1String("password")));
        QVERIFY(!error.message().contains(QLatin1String("HIJACK")));
    }
    // The check must come before the file is created, so a refused save leaves nothing on disk.
    QVERIFY(!QFile::exists(path));
}

// The field holds 600 in each row, so a result of 600 means the environment was not used. "3h"
// must be rejected as a whole: reading only its leading digit would give 3.
void TestInstallationSettings::clockOffset_data()
{
    QTest::addColumn<QByteArray>("environment");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("from the file") << QByteArray() << qint64(600);
    QTest::newRow("environment ahead") << QByteArray("3600") << qint64(3600);
    QTest::newRow("environment behind") << QByteArray("-10800") << qint64(-10800);
    QTest::newRow("environment not a number") << QByteArray("3h") << qint64(600);
}

void TestInstallationSettings::clockOffset()
{
    QFETCH(QByteArray, environment);
    QFETCH(qint64, expected);
    const EnvironmentGuard guard("R206_CLOCK_OFFSET");
    environment.isEmpty() ? qunsetenv("R206_CLOCK_OFFSET") : qputenv("R206_CLOCK_OFFSET", environment);
    InstallationSettings settings;
    settings.clockOffsetSeconds = 600;
    QCOMPARE(settings.effectiveClockOffsetSeconds(), expected);
}

// SYSDATE (the clock plus the offset) must stay within the database's years 1 to 9999.
void TestInstallationSettings::clockOffsetBeyondTheDateRangeIsRefused_data()
{
    // With a year of 31557600 seconds, 315576000000 is 10000 years and -94672800000 is 3000 years
    // back, before year 1. The extreme rows are the limits of a signed 64-bit integer: they parse
    // as numbers, but adding them to the clock could overflow, so the range has to be checked
    // without relying on that sum.
    QTest::addColumn<bool>("fromEnvironment");
    QTest::addColumn<QByteArray>("offset");
    QTest::newRow("file: ten thousand years ahead") << false << QByteArray("315576000000");
    QTest::newRow("file: three thousand years behind") << false << QByteArray("-94672800000");
    QTest::newRow("file: largest number") << false << QByteArray("9223372036854775807");
    QTest::newRow("environment: ten thousand years ahead") << true << QByteArray("315576000000");
    QTest::newRow("environment: most negative number") << true << QByteArray("-9223372036854775808");
}

void TestInstallationSettings::clockOffsetBeyondTheDateRangeIsRefused()
{
    QFETCH(bool, fromEnvironment);
    QFETCH(QByteArray, offset);
    const EnvironmentGuard guard("R206_CLOCK_OFFSET");
    // A value inherited from the shell would override the file and spoil the rows that test the
    // file.
    qunsetenv("R206_CLOCK_OFFSET");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // For environment rows the file holds a valid 60, so only the variable can cause the refusal.
    file.write("[database]\nclock_offset_seconds=" + (fromEnvironment ? QByteArray("60") : offset) + "\n");
    file.close();
    if (fromEnvironment)
        qputenv("R206_CLOCK_OFFSET", offset);
    try {
        // Either call may throw. The test requires only that no out-of-range offset is ever
        // returned.
        const qint64 inForce = InstallationSettings::load(path).effectiveClockOffsetSeconds();
        QFAIL(qPrintable(QStringLiteral("accepted %1").arg(inForce)));
    } catch (const settings::SettingsError &error) {
        // The message must name the source of the bad value, the variable or the file path, so the
        // user knows which one to correct.
        QVERIFY2(error.message().contains(fromEnvironment ? QStringLiteral("R206_CLOCK_OFFSET") : path),
                 qPrintable(error.message()));
    }
}

// Runs the tests under a core application, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestInstallationSettings)
#include "tst_installation_settings.moc"
