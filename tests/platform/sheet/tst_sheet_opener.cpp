// Opening a written spreadsheet: the desktop's opener, then a spreadsheet program, then failure,
// with stand-in programs on a PATH of the test's own.
#include "platform/sheet/SpreadsheetOpener.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace sheet;

namespace {

// An executable script that records its arguments, one a line, in <name>.args and exits with code.
void standIn(const QString &folder, const QString &name, int exitCode)
{
    QFile script(QDir(folder).filePath(name));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"%1.args\"\nexit %2\n")
                     .arg(QDir(folder).filePath(name))
                     .arg(exitCode)
                     .toUtf8());
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

QStringList argsOf(const QString &folder, const QString &name)
{
    QFile file(QDir(folder).filePath(name + ".args"));
    if (!file.open(QIODevice::ReadOnly))
        return {"<not run>"};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class TestSheetOpener : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_path = qgetenv("PATH"); }
    void cleanup() { qputenv("PATH", m_path); }

    void chain_data()
    {
        QTest::addColumn<int>("desktopExit"); // -1: no desktop opener on the PATH
        QTest::addColumn<bool>("spreadsheetProgram");
        QTest::addColumn<QString>("openedBy"); // empty: nobody, the failure is told
        QTest::newRow("the desktop's application") << 0 << true << "xdg-open";
        QTest::newRow("desktop opener finds no application") << 3 << true << "soffice";
        QTest::newRow("desktop opener fails") << 4 << true << "soffice";
        QTest::newRow("no desktop opener") << -1 << true << "soffice";
        QTest::newRow("desktop opener fails, no program") << 4 << false << "";
        QTest::newRow("no opener at all") << -1 << false << "";
    }
    void chain()
    {
        QFETCH(int, desktopExit);
        QFETCH(bool, spreadsheetProgram);
        QFETCH(QString, openedBy);
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        if (desktopExit >= 0)
            standIn(bin.path(), "xdg-open", desktopExit);
        if (spreadsheetProgram)
            standIn(bin.path(), "soffice", 0);
        qputenv("PATH", bin.path().toUtf8());

        // A relative name that reads like an option reaches the programs as an absolute path.
        const QString file = "-r.xlsx";
        const QString absolute = QDir::current().absoluteFilePath(file);
        int failures = 0;
        openSpreadsheet(file, [&] { ++failures; });
        if (openedBy.isEmpty()) {
            QTRY_COMPARE(failures, 1);
        } else {
            QTRY_COMPARE(argsOf(bin.path(), openedBy), QStringList{absolute});
            if (openedBy == "soffice" && desktopExit >= 0)
                QCOMPARE(argsOf(bin.path(), "xdg-open"), QStringList{absolute}); // tried first
            QTest::qWait(100);
            QCOMPARE(failures, 0);
        }
        if (openedBy == "xdg-open")
            QCOMPARE(argsOf(bin.path(), "soffice"), QStringList{"<not run>"});
    }

    // With nothing to try, the failure is told at once; the call never waits for a program.
    void noOpenerFailsAtOnce()
    {
        QTemporaryDir empty;
        qputenv("PATH", empty.path().toUtf8());
        int failures = 0;
        openSpreadsheet("x.xlsx", [&] { ++failures; });
        QCOMPARE(failures, 1);
    }

private:
    QByteArray m_path;
};

QTEST_GUILESS_MAIN(TestSheetOpener)
#include "tst_sheet_opener.moc"
