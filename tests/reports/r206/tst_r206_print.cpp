// The R206 window's "&Imprime" and the preview's print through a print system of the test's own
// (cupsd on a private folder and socket, PrivateCups.h): the printed document read back, and printers
// that refuse or are stopped saying so while the window keeps its state and prints again.
#include "WindowFixture.h"

#include "framework/Preview.h"
#include "framework/SpeedButton.h"
#include "platform/report/PrintJob.h"
#include "platform/report/Viewer.h"
#include "support/CapturedErrors.h"
#include "support/ModalDriver.h"
#include "support/PrivateCups.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QRadioButton>

using Window = WindowFixture::Window;

namespace {

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfInfoField(const QString &pdf, const QString &field)
{
    for (const QString &line : runTool("pdfinfo", {pdf}).split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed();
    }
    return {};
}

// Picks the queue in the print dialog's printer list and presses Print, as a user does.
bool choosePrinter(QWidget *modal, const QString &printer)
{
    auto *dialog = qobject_cast<QPrintDialog *>(modal);
    if (!dialog)
        return false;
    for (QComboBox *box : dialog->findChildren<QComboBox *>()) {
        const int index = box->findText(printer);
        if (index >= 0) {
            box->setCurrentIndex(index);
            dialog->accept();
            return true;
        }
    }
    dialog->reject();
    return false;
}

const QStringList threeProducts = {"Produto 1: Picanha", "Produto 2: Costela", "Produto 3: Fígado"};

} // namespace

class TestR206Print : public QObject
{
    Q_OBJECT
    PrivateCups m_cups;
    int m_jobs = 0; // documents the printer has written so far

    // Clicks `button` and answers the print dialog with `printer`; the message box that follows, if
    // any, is recorded and closed by `box` (none: no other modal window may show then). Returns how
    // long the click took (the job handed to the print system within it).
    qint64 print(QAbstractButton *button, const QString &printer, ModalDriver *box, bool &chosen)
    {
        ModalDriver dialog;
        chosen = false;
        dialog.arm([&](QWidget *modal) {
            if (box)
                box->armClick("OK", 3000);
            chosen = choosePrinter(modal, printer);
        });
        QElapsedTimer clock;
        clock.start();
        button->click();
        return clock.elapsed();
    }

    // The document of the next job, read as text; checks it is the SIF annex of shipment 10.
    void checkPrintedAnnex(const QString &number)
    {
        const QStringList jobs = m_cups.waitForJobs(m_jobs + 1);
        QCOMPARE(jobs.size(), m_jobs + 1);
        ++m_jobs;
        const QString file = jobs.last();
        const QString text = runTool("pdftotext", {file, "-"});
        QVERIFY2(text.contains("ANEXO V"), qPrintable(text));
        QVERIFY2(text.contains("RELATÓRIO DE RASTREABILIDADE nº" + number), qPrintable(text));
        for (const QString &heading : threeProducts)
            QVERIFY2(text.contains(heading), qPrintable(heading));
        QCOMPARE(pdfInfoField(file, "Pages"), QString("1"));
        QVERIFY(pdfInfoField(file, "Page size").endsWith("(A4)"));
        QCOMPARE(pdfInfoField(file, "Title"), "Relatório de Rastreabilidade nº " + number + " — Romaneio 10");
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString problem = m_cups.start();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // A printer that refuses the job: the message says so, nothing reaches the error window, the
    // inputs stay, and the next click prints on a printer that takes it.
    void refusedThenPrinted()
    {
        CapturedErrors errors;
        WindowFixture f;
        QVERIFY(f.show());
        Window &w = *f.window;
        w.rbOpcaoSIF->setChecked(true);
        w.EdtRastreabilidade->setText("RT-77");
        f.typeRomaneio("10");

        ModalDriver box;
        bool chosen = false;
        print(w.B_Imprime, "r206-recusa", &box, chosen);
        QVERIFY(chosen);
        QVERIFY(box.ran());
        QCOMPARE(box.box().text,
            QString("A impressora \"r206-recusa\" não está aceitando trabalhos. O relatório não foi impresso."));
        QCOMPARE(box.box().icon, QMessageBox::Warning);
        QCOMPARE(errors.messages(), QStringList());
        QCOMPARE(w.EdtRastreabilidade->text(), QString("RT-77"));
        QCOMPARE(m_cups.waitForJobs(m_jobs + 1, 500).size(), m_jobs);

        const qint64 ms = print(w.B_Imprime, "r206-pdf", &box, chosen);
        QVERIFY(chosen);
        QVERIFY(!box.ran()); // no message: the job was taken
        checkPrintedAnnex("RT-77");
        qInfo("\"Imprime\" to the job taken by the print system: %lld ms (demo shipment, one page)", ms);
        QCOMPARE(errors.messages(), QStringList());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // A stopped printer takes the job into its queue; the user is told it waits there.
    void stoppedPrinterKeepsTheJob()
    {
        CapturedErrors errors;
        WindowFixture f;
        QVERIFY(f.show());
        f.typeRomaneio("10");
        ModalDriver box;
        bool chosen = false;
        print(f.window->B_Imprime, "r206-parada", &box, chosen);
        QVERIFY(chosen);
        QVERIFY(box.ran());
        QCOMPARE(box.box().text, report::printerStoppedMessage("r206-parada"));
        QCOMPARE(box.box().icon, QMessageBox::Information);
        QCOMPARE(errors.messages(), QStringList());
        QCOMPARE(m_cups.waitForJobs(m_jobs + 1, 500).size(), m_jobs);
    }

    // The preview's "&Imprime" prints the report it shows through the same dialog and queue.
    void previewPrints()
    {
        CapturedErrors errors;
        WindowFixture f;
        QVERIFY(f.show());
        f.window->EdtRastreabilidade->setText("RT-9");
        f.typeRomaneio("10");
        ModalDriver preview;
        bool chosen = false;
        preview.arm([&](QWidget *modal) {
            auto *p = qobject_cast<framework::TF_Preview *>(modal);
            QVERIFY(p);
            QTRY_VERIFY(p->ppViewer1->pageCount() > 0);
            print(p->B_Imprime, "r206-pdf", nullptr, chosen);
            p->B_Sair->click();
        });
        QTest::mouseClick(f.window->B_Visualiza, Qt::LeftButton);
        QVERIFY(preview.ran() && !preview.leftOpen());
        QVERIFY(chosen);
        checkPrintedAnnex("RT-9");
        QCOMPARE(errors.messages(), QStringList());
    }
};

QTEST_MAIN(TestR206Print)
#include "tst_r206_print.moc"
