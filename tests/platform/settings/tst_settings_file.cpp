// What the settings file may be before a program reads it: a private regular file of sane size.
#include "platform/settings/InstallationSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using settings::InstallationSettings;

namespace {

QString refusal(const QString &path, InstallationSettings (*load)(const QString &))
{
    try {
        load(path);
    } catch (const settings::SettingsError &error) {
        return error.message();
    }
    return {};
}

void writeFile(const QString &path, const QByteArray &content, QFileDevice::Permissions mode)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();
    QVERIFY(QFile::setPermissions(path, mode));
}

} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusedFiles_data();
    void refusedFiles();
    void missingFile();
};

void TestSettingsFile::refusedFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected"); // empty: read; %1 is the path

    const QString regular = QStringLiteral("The settings file %1 is not a regular file");
    const QString chmod = QStringLiteral("The settings file %1 holds passwords and other users may read it; "
                                         "make it private with: chmod 600 %1");
    QTest::newRow("private file") << "private" << QString();
    QTest::newRow("others may read it, no password") << "readable, no password" << QString();
    QTest::newRow("group may read the passwords") << "group-readable" << chmod;
    QTest::newRow("others may write it") << "other-writable" << chmod;
    QTest::newRow("a link to a private file") << "link" << QString();
    QTest::newRow("over 1 MiB") << "big"
                                << "The settings file %1 is larger than 1048576 bytes";
    QTest::newRow("folder") << "folder" << regular;
#ifdef Q_OS_UNIX
    QTest::newRow("pipe") << "fifo" << regular;
    QTest::newRow("endless device") << "/dev/zero" << regular;
    QTest::newRow("empty device") << "/dev/null" << regular;
#endif
}

void TestSettingsFile::refusedFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("settings.ini"));
    const QByteArray withPasswords = "[database]\nuser=ORVEL\npassword=P4SS\nrole_password=R0LE\n";
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    if (kind == QLatin1String("private") || kind == QLatin1String("link") || kind == QLatin1String("big"))
        writeFile(
            path, kind == QLatin1String("big") ? withPasswords + QByteArray(1024 * 1024, '#') : withPasswords, owner);
    else if (kind == QLatin1String("readable, no password"))
        writeFile(path, "[database]\nuser=ORVEL\n", owner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    else if (kind == QLatin1String("group-readable"))
        writeFile(path, withPasswords, owner | QFileDevice::ReadGroup);
    else if (kind == QLatin1String("other-writable"))
        writeFile(path, withPasswords, owner | QFileDevice::WriteOther);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
#ifdef Q_OS_UNIX
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
    else
        path = kind; // a device
    if (kind == QLatin1String("link")) {
        const QString link = dir.filePath(QStringLiteral("link.ini"));
        QVERIFY(QFile::link(path, link));
        path = link;
    }

    const QString message = refusal(path, &InstallationSettings::load);
    QCOMPARE(message, expected.isEmpty() ? QString() : expected.arg(path));
    QCOMPARE(refusal(path, &InstallationSettings::loadExisting), message);
    if (expected.isEmpty())
        QCOMPARE(InstallationSettings::load(path).userName, QStringLiteral("ORVEL"));
}

void TestSettingsFile::missingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("none.ini"));
    QCOMPARE(InstallationSettings::load(path).password, QString());
    QCOMPARE(refusal(path, &InstallationSettings::loadExisting),
        QStringLiteral("The settings file %1 does not exist (erp-db init or scripts/demo creates it)").arg(path));
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settings_file.moc"
