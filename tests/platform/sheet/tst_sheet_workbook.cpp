// The spreadsheet component and the automation stand-in: what reaches the file, and that a failed
// save leaves neither a file nor a changed one.
#include "XlsxReadBack.h"
#include "platform/files/SmallFileSystem.h"

#include "platform/sheet/CellValues.h"
#include "platform/sheet/ExcelApplication.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/Workbook.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>
#include <memory>
#include <unistd.h>

using namespace sheet;

namespace {

QByteArray contents(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

double days(QDate date, QTime time = QTime(0, 0))
{
    return double(QDate(1899, 12, 30).daysTo(date)) + time.msecsSinceStartOfDay() / 86400000.0;
}

} // namespace

class TestSheetWorkbook : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void cellsReadBackByKind()
    {
        Workbook book;
        Worksheet &s = book.sheet(0);
        s.setText(0, 0, "Açúcar 製品 🥩");
        s.setFloat(1, 0, 0.1 + 0.2);
        s.setFloat(2, 0, 1234567.89012345); // fifteen significant digits
        s.setInteger(3, 0, -2147483647 - 1);
        s.setInteger64(4, 0, (qint64(1) << 53) + 1); // a number cell would round it
        s.setDateTime(5, 0, days(QDate(2026, 3, 5)));
        s.setDateTime(6, 0, days(QDate(2026, 3, 5), QTime(14, 30, 15)));
        s.setDateTime(7, 0, 0);
        s.setDateTime(8, 0, days(QDate(1850, 5, 1)));
        s.setFloat(9, 0, std::numeric_limits<double>::quiet_NaN());
        s.setFloat(10, 0, -std::numeric_limits<double>::infinity());
        s.setText(11, 0, QString(40000, QChar('x')));
        s.setText(12, 0, QString("a") + QChar(2) + "b");
        book.setFileName(file("cells.xlsx"));
        book.save();

        const readback::Workbook back = readback::read(file("cells.xlsx"));
        QCOMPARE(back.error, QString());
        const auto check = [&](const QString &ref, const QString &kind, const QString &value, const QString &format) {
            const readback::Cell cell = back.cell(ref);
            QCOMPARE(cell.kind, kind);
            QCOMPARE(cell.value, value);
            QCOMPARE(cell.numberFormat, format);
        };
        check("A1", "text", "Açúcar 製品 🥩", "");
        QCOMPARE(back.cell("B1").value.toDouble(), 0.3); // 16 significant digits: the last bit of 0.1+0.2 is lost
        QCOMPARE(back.cell("C1").value.toDouble(), 1234567.89012345);
        check("D1", "number", "-2147483648", "");
        check("E1", "text", "9007199254740993", "");
        check("F1", "number", "46086", "dd/mm/yyyy");
        QCOMPARE(back.cell("G1").numberFormat, QString("dd/mm/yyyy hh:mm:ss"));
        QCOMPARE(back.cell("G1").value.toDouble(), 46086 + (14 * 3600 + 30 * 60 + 15) / 86400.0);
        check("H1", "number", "0", "dd/mm/yyyy");
        check("I1", "text", "01/05/1850", "");
        check("J1", "text", "NAN", "");
        check("K1", "text", "-INF", "");
        QCOMPARE(back.cell("L1").value, QString(maxCellTextLength, QChar('x')));
        check("M1", "text", QString("a") + QChar(2) + "b", "");
    }

    // Cells written in any order come out in the file in row order; the last write of a cell wins.
    void outOfOrderCellsAndWidths()
    {
        Workbook book;
        Worksheet &s = book.sheet(0);
        s.setText(0, 5, "last row");
        s.setText(0, 0, "first row");
        s.setFloat(1, 2, 1.5);
        s.setFloat(1, 2, 2.5);
        s.setColumnWidth(1, 17.5);
        book.setFileName(file("order.xlsx"));
        book.save();
        const readback::Workbook back = readback::read(file("order.xlsx"));
        QCOMPARE(back.error, QString());
        QCOMPARE(back.cell("A1").value, QString("first row"));
        QCOMPARE(back.cell("A6").value, QString("last row"));
        QCOMPARE(back.cell("B3").value, QString("2.5"));
        QVERIFY(std::abs(back.widths.value(2) - 17.5) < 1.0 / 7); // to the pixel
    }

    void sheetsAppendedClearedAndNamed()
    {
        Workbook book;
        QCOMPARE(book.count(), 1);
        book.sheet(0).setText(0, 0, "old");
        book.sheet(0).clear();
        book.sheet(0).setText(1, 1, "new");
        book.add();
        book.sheet(0).setName("Relatório");
        book.add();
        QCOMPARE(book.sheet(2).name(), QString("Planilha3"));
        book.sheet(2).setName("Planilha4");
        QCOMPARE(book.add().name(), QString("Planilha5")); // the next free number
        book.setFileName(file("sheets.xlsx"));
        book.save();
        const readback::Workbook back = readback::read(file("sheets.xlsx"));
        QCOMPARE(back.sheetNames, QStringList({"Relatório", "Planilha2", "Planilha4", "Planilha5"}));
        QCOMPARE(back.cells.keys(), QStringList{"B2"});
    }

    void refusedNamesAndCells()
    {
        Workbook book;
        for (const QString &name : {QString(), QString("a/b"), QString("[x]"), QString(32, 'n'), QString("'q")})
            QVERIFY_THROWS_EXCEPTION(SheetError, book.sheet(0).setName(name));
        QVERIFY_THROWS_EXCEPTION(SheetError, book.sheet(0).setText(-1, 0, "x"));
        QVERIFY_THROWS_EXCEPTION(SheetError, book.sheet(0).setFloat(0, maxRows, 1));
        QVERIFY_THROWS_EXCEPTION(SheetError, book.sheet(0).setInteger(maxColumns, 0, 1));
        QVERIFY_THROWS_EXCEPTION(SheetError, book.sheet(1));
    }

    // A full disk says so (not "Unknown error"), and the old workbook stays whole.
    void fullDiskIsNamed()
    {
        const QString mountPoint = file("small");
        QVERIFY(QDir().mkpath(mountPoint));
        const QString answer = smallfs::inSmallFileSystem(mountPoint, [&] {
            const QString target = mountPoint + "/out.xlsx";
            QFile old(target);
            if (!old.open(QIODevice::WriteOnly) || old.write("the previous export") < 0)
                return QString("cannot write the old file");
            old.close();
            QString error = "no error";
            try {
                Workbook book;
                // Text that does not compress: far more than the 64 KiB there is room for.
                for (int row = 0; row < 8000; ++row) {
                    QString text;
                    for (int part = 0; part < 3; ++part)
                        text += QString::number(QRandomGenerator::global()->generate64(), 36);
                    book.sheet(0).setText(0, row, text);
                }
                book.setFileName(target);
                book.save();
            } catch (const SheetError &e) {
                error = e.message();
            }
            return error + " | " + QString::fromLatin1(contents(target)) + " | "
                + QDir(mountPoint).entryList(QDir::Files | QDir::Hidden).join(',');
        });
        if (answer.startsWith("SKIP: "))
            QSKIP(qPrintable(answer.mid(6)));
        const QStringList parts = answer.split(" | ");
        QCOMPARE(parts.size(), 3);
        QVERIFY2(parts.at(0).startsWith("Cannot write '" + mountPoint + "/out.xlsx': No space left on device"),
            qPrintable(parts.at(0)));
        QCOMPARE(parts.at(1), QString("the previous export"));
        QCOMPARE(parts.at(2), QString("out.xlsx"));
    }

    // Each failure names its cause, leaves the file that was there byte for byte and no stray file.
    void failedSaveLeavesTheOldFile_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("cause");
        QTest::newRow("folder that does not exist") << "missing/out.xlsx" << "does not exist";
        QTest::newRow("path that is a folder") << "folder" << "is a folder";
        QTest::newRow("folder that cannot be written") << "locked/out.xlsx" << "Cannot write in the folder";
        QTest::newRow("failure halfway: two sheets of one name") << "old.xlsx" << "Cannot write";
    }
    void failedSaveLeavesTheOldFile()
    {
        QFETCH(QString, target);
        QFETCH(QString, cause);
        QVERIFY(QDir(m_dir->path()).mkdir("folder"));
        QVERIFY(QDir(m_dir->path()).mkdir("locked"));
        QString path = file(target);
        if (target.startsWith("locked")) {
            if (geteuid() == 0)
                path = "/proc/r206-out.xlsx"; // root writes anywhere else
            else
                QVERIFY(QFile::setPermissions(file("locked"), QFile::ReadOwner | QFile::ExeOwner));
        }
        QFile old(file("old.xlsx"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the previous export");
        old.close();

        Workbook book;
        book.sheet(0).setText(0, 0, "x");
        if (target == "old.xlsx")
            book.add().setName(book.sheet(0).name());
        book.setFileName(path);
        try {
            book.save();
            QFAIL("the save succeeded");
        } catch (const SheetError &error) {
            QVERIFY2(error.message().contains(cause), qPrintable(error.message()));
        }
        QCOMPARE(contents(file("old.xlsx")), QByteArray("the previous export"));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.xlsx"});
        QVERIFY(QDir(file("folder")).isEmpty());
        QVERIFY(!QFile::exists(file("missing")));
        QVERIFY(!QFile::exists("/proc/r206-out.xlsx"));
        QFile::setPermissions(file("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void replacedFileKeepsItsPermissions()
    {
        QFile old(file("kept.xlsx"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(file("kept.xlsx"), permissions));
        Workbook book;
        book.setFileName(file("kept.xlsx"));
        book.save();
        QCOMPARE(QFile::permissions(file("kept.xlsx")) & 0x0777, QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
        QCOMPARE(readback::read(file("kept.xlsx")).sheetNames, QStringList{"Planilha1"});
    }

    // The automation stand-in: 1-based calls, widths and values written through the same writer.
    void automationWorkbook()
    {
        ExcelApplication excel;
        QCOMPARE(excel.Workbooks().Count(), 0);
        ExcelWorksheet sheet = excel.Workbooks().Add(xlWBATWorksheet).Worksheets().Item(1);
        QCOMPARE(sheet.Columns(2).ColumnWidth(), Workbook::defaultColumnWidth);
        sheet.Columns(2).setColumnWidth(23);
        sheet.Cells(1, 1) = QString("Nome");
        sheet.Cells(2, 1) = 12.5;
        sheet.Cells(2, 2) = QDateTime(QDate(2026, 3, 5), QTime(0, 0));
        sheet.Cells(3, 2) = QVariant(); // writes nothing
        QCOMPARE(excel.Workbooks().Item(1).Worksheets().Add().Name(), QString("Planilha2"));
        excel.Workbooks().Item(1).SaveAs(file("automation.xlsx"));
        excel.Quit();
        QCOMPARE(excel.Workbooks().Count(), 0);

        const readback::Workbook back = readback::read(file("automation.xlsx"));
        QCOMPARE(back.sheetNames, QStringList({"Planilha1", "Planilha2"}));
        QVERIFY(std::abs(back.widths.value(2) - 23) < 1.0 / 7);
        QCOMPARE(back.cell("A1").value, QString("Nome"));
        QCOMPARE(back.cell("A2").value, QString("12.5"));
        QCOMPARE(back.cell("B2").numberFormat, QString("dd/mm/yyyy"));
        QCOMPARE(back.cells.size(), 3);
    }

private:
    QString file(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestSheetWorkbook)
#include "tst_sheet_workbook.moc"
