// `r206 xlsx`: the shipment's rows as a workbook, against the same rows printed by `r206 rows`.
#include "erp/database/DevDatabase.h"
#include "erp/database/Installation.h"
#include "OutputTargets.h"
#include "platform/settings/InstallationSettings.h"
#include "platform/sheet/XlsxReadBack.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The result of one call; exitCode keeps -1 if the program did not start or ran out of time.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Index 0 gives A, 25 gives Z, 26 gives AA (26 / 26 - 1 = 0 for the first letter, 26 % 26 = 0 for
// the second) and 701 gives ZZ. From 702 on the first letter would pass Z.
QString columnName(int index) // 0-based, up to ZZ
{
    QString name;
    if (index >= 26)
        name += QChar('A' + index / 26 - 1);
    return name + QChar('A' + index % 26);
}

} // namespace

// The tests run the program through r206() with arguments from args(), then compare the workbook
// read back with the printed rows, or the folder after the run with the folder before it. The
// database and its shipment of 40 boxes are made once; the tests of failures and targets write to
// a new folder for each data row.
class TestR206Xlsx : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_settingsPath = m_root.filePath("settings.ini");
        m_database = m_root.filePath("db");
        erp::initializeInstallation(m_database, erp::Seed::None, m_settingsPath);
        m_shipment = erp::generateShipment(m_database, 40);
    }

    void workbookHoldsTheRowsOfTheQuery()
    {
        const QString out = m_root.filePath("shipment.xlsx");
        const Run run = r206(args("xlsx", out));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(run.out, QString());
        // The null text makes args() leave --out out; company, shipment and database stay the
        // same, so both outputs describe the same rows.
        const Run rows = r206(args("rows", QString()));
        QCOMPARE(rows.exitCode, 0);
        // Skipping empty parts drops the one after the last line feed. Once the header is taken,
        // lines holds one entry for each data row.
        QStringList lines = rows.out.split('\n', Qt::SkipEmptyParts);
        const QStringList header = lines.takeFirst().split('\t');

        const readback::Workbook back = readback::read(out);
        QCOMPARE(back.error, QString());
        QCOMPARE(back.sheetNames, QStringList{"Relatório"});
        QStringList headerBack;
        for (int c = 0; c < header.size(); ++c)
            headerBack << back.cell(columnName(c) + "1").value;
        QCOMPARE(headerBack, header);
        // Data starts in row 2, so three rows fill rows 2 to 4 and A5 must not exist. This catches
        // extra rows, which the loop below would not visit.
        QVERIFY(!back.cells.contains(columnName(0) + QString::number(lines.size() + 2)));
        // Texts as printed; numbers and dates as numbers, dates with a date format.
        const int description = header.indexOf("DESCRICAO_PRODUTO");
        const int boxes = header.indexOf("QUANTIDADE_CAIXA");
        const int expiry = header.indexOf("DATA_VALIDADE");
        int boxTotal = 0;
        for (int r = 0; r < lines.size(); ++r) {
            const QStringList cells = lines.at(r).split('\t');
            // Entry 0 is in sheet row 2, below the header.
            const QString row = QString::number(r + 2);
            QCOMPARE(back.cell(columnName(description) + row).value, cells.at(description));
            QCOMPARE(back.cell(columnName(boxes) + row).kind, QString("number"));
            boxTotal += back.cell(columnName(boxes) + row).value.toInt();
            QCOMPARE(back.cell(columnName(expiry) + row).numberFormat, QString("dd/mm/yyyy"));
            // In Qt the month is MM, since mm means minutes; the sheet's own format writes it mm.
            const QDate expiryDate = QDate::fromString(cells.at(expiry), "dd/MM/yyyy");
            // Sheets store a date as the days since 30 December 1899: 1 January 2024 is 45292. The
            // value is compared as that number, the look of the date by the format above.
            QCOMPARE(back.cell(columnName(expiry) + row).value.toInt(), int(QDate(1899, 12, 30).daysTo(expiryDate)));
        }
        QCOMPARE(boxTotal, 40);
    }

    // A failure says why, exits 1 and leaves the file that was there.
    void failures_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("cause");
        // An empty database column keeps the good database, so that the output path is the only
        // reason to fail.
        QTest::newRow("folder that does not exist") << "" << "missing/x.xlsx" << "does not exist";
        QTest::newRow("path that is a folder") << "" << "." << "is a folder";
        // The empty cause is found in any text, so this row asks only for some message on standard
        // error. Its output is the existing old.xlsx, which must survive.
        QTest::newRow("database that does not exist") << "nowhere" << "old.xlsx" << "";
    }
    void failures()
    {
        QFETCH(QString, database);
        QFETCH(QString, out);
        QFETCH(QString, cause);
        // A new folder for each row, so the listing below shows only what this run left.
        QTemporaryDir dir;
        QFile old(dir.filePath("old.xlsx"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("previous");
        old.close();
        QStringList a = args("xlsx", dir.filePath(out));
        // Entry 2 is the value after --db in the list built by args().
        if (!database.isEmpty())
            a[2] = dir.filePath(database);
        const Run run = r206(a);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(cause) && !run.err.isEmpty(), qPrintable(run.err));
        // Hidden files are listed too, so a temporary file whose name starts with a dot would be
        // seen.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"old.xlsx"});
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("previous"));
    }

    // --out at every kind of place: the file at the end of a chain of links is written; a FIFO, a
    // device or a read-only file is refused and left as it was; no temporary stays behind.
    void outputTargets_data()
    {
        // The columns and rows come from the helper: a kind of target and the text of the refusal,
        // empty where writing must succeed.
        outputtargets::addColumns();
    }
    void outputTargets()
    {
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        if (outputtargets::needsRoot(kind) && ::geteuid() != 0)
            QSKIP("only root can make a device node");
        QTemporaryDir dir;
        const QDir folder(dir.path());
        outputtargets::Target target;
        // The target has two paths: out is what the program is given, file is what is inspected
        // and read afterwards. They may differ, as with a link.
        QVERIFY(outputtargets::make(kind, folder, target));
        // Has to be noted before the run, because afterwards a new file and a replaced one look
        // alike.
        const bool existed = QFileInfo::exists(target.file);
        const QStringList before = outputtargets::describe(folder, target.file);
        const Run run = r206(args("xlsx", target.out));
        QStringList after = outputtargets::describe(folder, target.file);
        // A refused target must leave the folder's description exactly as it was, and the checks
        // of a written file do not apply.
        if (!refusal.isEmpty()) {
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains(refusal), qPrintable(run.err));
            QCOMPARE(after, before);
            return;
        }
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QFile written(target.file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // A workbook is a ZIP archive, and those begin with the letters PK.
        QCOMPARE(written.read(2), QByteArray("PK"));
        // A new file adds one entry to the description. The entry that starts with its relative
        // path and "mode 100" is taken out, and what remains must equal the state before. A file
        // that existed stays in both lists.
        if (!existed) // the new file is the only change
            after.removeOne(after.filter(QRegularExpression("^" + folder.relativeFilePath(target.file) + " mode 100")).value(0));
        QCOMPARE(after, before);
    }

    void wrongUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no --out") << QStringList{"xlsx", "--db", "d", "--company", "1", "--shipment", "1"};
        // An option that is there but empty is wrong usage too, just like a missing one.
        QTest::newRow("empty --out") << QStringList{"xlsx", "--db", "d", "--company", "1", "--shipment", "1", "--out", ""};
        QTest::newRow("shipment not a number") << QStringList{"xlsx", "--db", "d", "--company", "1", "--shipment", "x", "--out", "f"};
    }
    void wrongUsage()
    {
        QFETCH(QStringList, arguments);
        const Run run = r206(arguments);
        QCOMPARE(run.exitCode, 2);
        // The usage line of this command is expected, whichever argument was wrong.
        QVERIFY(run.err.contains("r206 xlsx --db DIR --company C --shipment S --out FILE"));
    }

private:
    QStringList args(const QString &command, const QString &out) const
    {
        QStringList a{command, "--db", m_database, "--company", QString::number(m_shipment.company), "--shipment",
            QString::number(m_shipment.shipment)};
        // Null and empty differ here: QString() leaves the option out, while "" would pass --out
        // with an empty value.
        if (!out.isNull())
            a << "--out" << out;
        return a;
    }
    Run r206(const QStringList &arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("R206_SETTINGS", m_settingsPath);
        process.setProcessEnvironment(environment);
        process.start(R206_EXECUTABLE, arguments);
        // After two minutes, or if the program cannot start, the default Run is returned and the
        // caller's check of the exit code fails.
        if (!process.waitForFinished(120000))
            return {};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
    }

    // Removed with everything in it when the test object is destroyed.
    QTemporaryDir m_root;
    QString m_settingsPath;
    QString m_database;
    erp::ShipmentRef m_shipment;
};

QTEST_GUILESS_MAIN(TestR206Xlsx)
#include "tst_r206_xlsx.moc"
