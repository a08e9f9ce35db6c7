// Reports sent to a print system of the test's own (cupsd on a private folder and socket, see
// PrivateCups.h): the job's document read back with poppler; the queues the print dialog offers;
// missing, stopped and refusing printers.
#include "platform/report/Cursor.h"
#include "platform/report/Output.h"
#include "platform/report/PrintJob.h"
#include "platform/report/Report.h"
#include "support/ModalDriver.h"
#include "support/PrivateCups.h"

#include <QComboBox>
#include <QPrintDialog>
#include <QProcess>
#include <QTest>

using namespace report;

namespace {

// Returns the standard output only. A tool that can't start gives an empty string, which then
// fails the caller's comparison.
QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Value of the first pdfinfo line that starts with "field:", trimmed, or a null string if there is
// none.
QString pdfInfoField(const QString &pdf, const QString &field)
{
    for (const QString &line : runTool("pdfinfo", {pdf}).split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed();
    }
    return {};
}

// Sixty rows of "Linha n", 10 mm each: three A4 pages.
Document threePages()
{
    Design design;
    design.detail = {"Detail", 10, false, {dataField("linha", "L", 0, 0, 150, 5, arial(10))}};
    // 60 rows of 10 mm need 600 mm, more than two A4 sheets of 297 mm can hold.
    std::vector<std::vector<QVariant>> rows;
    for (int i = 1; i <= 60; ++i)
        rows.push_back({QString("Linha %1").arg(i)});
    TableCursor cursor({"L"}, std::move(rows));
    Report report(std::move(design));
    report.setCursor(&cursor);
    DocumentInfo info;
    // Expected again in the printed PDF and in the print system's record of the job.
    info.title = "Relatório de Rastreabilidade nº 9 — Romaneio 1001";
    report.setDocumentInfo(info);
    return report.layout();
}

} // namespace

// One private print server serves all the tests here. Jobs printed by one test may still be there
// in the next, so tests about output compare before and after instead of expecting an empty list.
class TestReportPrint : public QObject
{
    Q_OBJECT
    PrivateCups m_cups;

private Q_SLOTS:
    void initTestCase()
    {
        // An empty string means the server is up; otherwise the text says what went wrong and is
        // shown as the failure.
        const QString problem = m_cups.start();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // The page ranges used below, and the expected page counts, rest on this document having
        // exactly three pages.
        QCOMPARE(threePages().pages.size(), std::size_t(3));
    }

    // The print system's queues, and the print dialog offering the same.
    void dialogOffersTheQueues()
    {
        QStringList queues = print::queues();
        queues.sort();
        QCOMPARE(queues, QStringList({"r206-parada", "r206-pdf", "r206-recusa"}));

        QStringList offered;
        ModalDriver driver;
        // The driver is armed before write(), because write() opens a modal dialog and does not
        // return until it closes. The callback inspects the dialog while it is open.
        driver.arm([&](QWidget *modal) {
            auto *dialog = qobject_cast<QPrintDialog *>(modal);
            QVERIFY(dialog);
            // The dialog has several combo boxes, so the printer list is recognised by its
            // content: the one that includes "r206-pdf".
            for (QComboBox *box : dialog->findChildren<QComboBox *>()) {
                QStringList items;
                for (int i = 0; i < box->count(); ++i)
                    items << box->itemText(i);
                if (items.contains("r206-pdf"))
                    offered = items;
            }
            // Closes the dialog, which lets write() below return.
            dialog->reject();
        });
        PrinterOutput(nullptr).write(threePages());
        QVERIFY(driver.ran());
        // Checked one by one, not as equal lists, since the dialog may offer entries that are not
        // queues, such as printing to a file.
        for (const QString &queue : queues)
            QVERIFY2(offered.contains(queue), qPrintable(offered.join(", ")));
    }

    // The job's document as the printer gets it: the pages chosen, in A4, with the report's text and
    // title; the copies reach the printer.
    void printsThroughTheQueue_data()
    {
        // A range of 0 to 0 stands for the whole document.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("all pages") << 0 << 0 << 1 << QStringList{"Linha 1", "Linha 30", "Linha 60"} << QStringList{};
        // "Linha 1\n" carries its line end because plain "Linha 1" would also match "Linha 10" to
        // "Linha 19".
        QTest::newRow("page 2, two copies")
            << 2 << 2 << 2 << QStringList{"Linha 30"} << QStringList{"Linha 1\n", "Linha 60"};
        QTest::newRow("pages 2 to the end") << 2 << 3 << 1 << QStringList{"Linha 30", "Linha 60"}
                                            << QStringList{"Linha 1\n"};
    }
    void printsThroughTheQueue()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, copies);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        print::Choice choice;
        choice.printerName = "r206-pdf";
        choice.fromPage = from;
        choice.toPage = to;
        choice.copies = copies;
        const PrintResult result = sendToPrinter(threePages(), choice);
        QVERIFY(result.job > 0);
        QVERIFY(!result.printerStopped);
        // Gives the path of the document that came out of the queue, or an empty string, in which
        // case the server's log is shown.
        const QString file = m_cups.waitForJob(result.job);
        QVERIFY2(!file.isEmpty(), qPrintable(m_cups.log()));
        // Pages 2 to 3 give 3 - 2 + 1 = 2. Copies are left out: page 2 in two copies is still a
        // one-page document, and the number of copies is looked up in the job's record instead.
        const int pages = from == 0 ? 3 : to - from + 1;
        QCOMPARE(pdfInfoField(file, "Pages"), QString::number(pages));
        // pdfinfo writes the size in points followed by the name of the paper in parentheses.
        QVERIFY2(pdfInfoField(file, "Page size").endsWith("(A4)"), qPrintable(pdfInfoField(file, "Page size")));
        QCOMPARE(pdfInfoField(file, "Title"), QString("Relatório de Rastreabilidade nº 9 — Romaneio 1001"));
        const QString text = runTool("pdftotext", {file, "-"});
        for (const QString &piece : present)
            QVERIFY2(text.contains(piece), qPrintable(piece));
        for (const QString &piece : absent)
            QVERIFY2(!text.contains(piece), qPrintable(piece));
        const QString info = m_cups.jobInfo(result.job);
        // The line end closes the number, so "copies=1" can't match a longer one such as
        // "copies=10".
        QVERIFY2(info.contains(QString("copies=%1\n").arg(copies)), qPrintable(info));
        QVERIFY2(info.contains("title=Relatório de Rastreabilidade nº 9 — Romaneio 1001\n"), qPrintable(info));
    }

    // A job nobody takes is an error that says why; a stopped printer keeps the job in its queue.
    void printersThatDoNotPrint_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::newRow("missing") << "nao-existe"
                                 << "A impressora \"nao-existe\" não foi encontrada. O relatório não foi impresso.";
        QTest::newRow("refusing jobs")
            << "r206-recusa" << "A impressora \"r206-recusa\" não está aceitando trabalhos. O relatório não foi impresso.";
        QTest::newRow("stopped") << "r206-parada" << QString();
    }
    void printersThatDoNotPrint()
    {
        QFETCH(QString, printer);
        QFETCH(QString, message);
        print::Choice choice;
        choice.printerName = printer;
        // Taken before sending, as output of earlier tests may already be there.
        const QStringList before = m_cups.waitForJobs(1000, 0);
        QString error;
        PrintResult result;
        // Without an exception `error` stays empty, which is exactly the message expected for the
        // stopped printer. One comparison thus covers both acceptance and refusal.
        try {
            result = sendToPrinter(threePages(), choice);
        } catch (const PrintError &e) {
            error = QString::fromUtf8(e.what());
        }
        QCOMPARE(error, message);
        // The result is filled in only when the job was accepted; after an exception it holds just
        // its defaults.
        if (message.isEmpty()) {
            QVERIFY(result.job > 0);
            QVERIFY(result.printerStopped);
        }
        // Gives a job that should not print half a second to appear before the output is looked at
        // again.
        QTest::qWait(500);
        QCOMPARE(m_cups.waitForJobs(1000, 0), before); // nothing came out
    }

    // Pages 4 to 9 lie wholly beyond the three-page document, so no page is left to print and the
    // call has to throw instead of sending an empty job.
    void emptyRangeIsRefused()
    {
        print::Choice choice;
        choice.printerName = "r206-pdf";
        choice.fromPage = 4;
        choice.toPage = 9;
        QVERIFY_THROWS_EXCEPTION(PrintError, sendToPrinter(threePages(), choice));
    }
};

// The print dialog is a widget, so this test needs the full application object that QTEST_MAIN
// creates.
QTEST_MAIN(TestReportPrint)
#include "tst_report_print.moc"
