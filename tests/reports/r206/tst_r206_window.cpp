// The R206 window: its defaults, the shipment search and region label, print and preview of both
// models through the base's guard, the empty result, and bad input.
#include "WindowFixture.h"

#include "framework/DBLookupComboBox.h"
#include "framework/DateEdit.h"
#include "framework/Preview.h"
#include "framework/SharedDispatcher.h"
#include "framework/SpeedButton.h"
#include "platform/db/Query.h"
#include "platform/lang/LangDispatcher.h"
#include "platform/report/Report.h"
#include "platform/report/Viewer.h"
#include "reports/r206/EmbarqueReport.h"
#include "reports/r206/R206Queries.h"
#include "support/CapturedErrors.h"
#include "support/ModalDriver.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

using Window = WindowFixture::Window;

namespace {

QStringList texts(const report::Document &doc, const QString &name)
{
    QStringList out;
    for (const report::Page &page : doc.pages)
        for (const report::DrawItem &item : page.items)
            if (item.name == name)
                out << item.lines.join(' ');
    return out;
}

const QStringList threeProducts = {"Produto 1: Picanha", "Produto 2: Costela", "Produto 3: Fígado"};

// What one preview showed before the user closed it.
struct Shown
{
    bool ran = false;
    QObject *parent = nullptr;
    int pages = 0;
    QStringList headings;
    QPointer<framework::TF_Preview> preview;
};

// Clicks "&Visualiza" and closes the preview once its first page is there.
Shown preview(Window &window, const QString &headingLabel = "ppLabelProduto")
{
    Shown shown;
    ModalDriver driver;
    driver.arm([&](QWidget *modal) {
        auto *p = qobject_cast<framework::TF_Preview *>(modal);
        if (!p)
            return;
        shown.preview = p;
        shown.parent = p->parent();
        QTRY_VERIFY(p->ppViewer1->pageCount() > 0);
        shown.pages = p->ppViewer1->pageCount();
        shown.headings = texts(p->ppViewer1->document(), headingLabel);
        p->B_Sair->click();
    });
    QTest::mouseClick(window.B_Visualiza, Qt::LeftButton);
    shown.ran = driver.ran() && !driver.leftOpen();
    return shown;
}

QString pdfText(const QString &file)
{
    const QString tool = QStandardPaths::findExecutable("pdftotext");
    if (tool.isEmpty())
        return {};
    QProcess process;
    process.start(tool, {file, "-"});
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestR206Window : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QGuiApplication::setApplicationName("tst_r206_window"); }

    // Size, controls and their settings, tab order, and what FormShow puts in them.
    void defaults()
    {
        WindowFixture f;
        QVERIFY(f.show());
        Window &w = *f.window;
        QCOMPARE(w.objectName(), QString("F_RRelatorioEmbarqueRastreabilidade_v2"));
        QCOMPARE(w.windowTitle(), QString("R206 - Relatório de Embarque Rastreabilidade"));
        QCOMPARE(w.size(), QSize(490, 236));
        QCOMPARE(w.DBLookupComboBox1->width(), 309);
        QCOMPARE(w.AdrockDateTimeEdit1->width(), 140);
        QCOMPARE(w.edRomaneio->width(), 70);
        QCOMPARE(w.lbRomaneio->width(), 295);
        QCOMPARE(w.EdtDataEmissao->width(), 85);
        QCOMPARE(w.edRomaneio->decimals(), 0);
        QCOMPARE(w.edRomaneio->textAlignment(), TNumEdit::taRightJustify);
        QVERIFY(w.edRomaneio->showSeparator());
        QCOMPARE(w.b_romaneio->focusPolicy(), Qt::NoFocus);
        QVERIFY(w.lbRomaneio->font().bold());
        QVERIFY(w.lbRomaneio->styleSheet().contains("navy"));
        QCOMPARE(w.EdtRastreabilidade->maxLength(), 25);
        QCOMPARE(w.EdtCertificado->maxLength(), 25);
        QCOMPARE(w.rbOpcaoSIF->text(), QString("SIF"));
        QCOMPARE(w.rbOpcaoConferencia->text(), QString("Conferência"));
        for (QWidget *input : std::initializer_list<QWidget *>{
                 w.AdrockDateTimeEdit1, w.edRomaneio, w.EdtRastreabilidade, w.EdtCertificado, w.rbOpcaoSIF})
            QCOMPARE(input->x(), w.DBLookupComboBox1->x()); // one left edge
        QVERIFY(w.b_romaneio->x() > w.edRomaneio->geometry().right());
        QVERIFY(w.lbRomaneio->x() > w.b_romaneio->geometry().right());
        QCOMPARE(w.EdtDataEmissao->y(), w.EdtRastreabilidade->y());
        QCOMPARE(w.rbOpcaoConferencia->y(), w.rbOpcaoSIF->y());

        QList<QWidget *> order;
        for (QWidget *at = w.DBLookupComboBox1; order.size() < 8; at = at->nextInFocusChain())
            if (at->focusPolicy() & Qt::TabFocus && at->parentWidget() == &w)
                order << at;
        QCOMPARE(order,
            (QList<QWidget *>{w.DBLookupComboBox1, w.AdrockDateTimeEdit1, w.edRomaneio, w.EdtRastreabilidade,
                w.EdtDataEmissao, w.EdtCertificado, w.rbOpcaoSIF, w.rbOpcaoConferencia}));

        // The session's company, though the list is ordered by legal name (Alfa, Beta, Zeta).
        QCOMPARE(w.DBLookupComboBox1->currentText(), QString("( 01) Zeta Frigorífico Ltda"));
        QCOMPARE(w.DBLookupComboBox1->count(), 3);
        QCOMPARE(w.Q_Empresa->fieldByName("CODIGO_EMPRESA").asInteger(), 1);
        QCOMPARE(w.empresaEscolhida().toInt(), 1);
        QCOMPARE(w.AdrockDateTimeEdit1->date(), QDate::currentDate());
        QCOMPARE(w.edRomaneio->value(), 0.0);
        QCOMPARE(w.lbRomaneio->text(), QString("< Todos >"));
        QCOMPARE(w.EdtRastreabilidade->text(), QString());
        QCOMPARE(w.EdtDataEmissao->Text(), QString());
        QCOMPARE(w.EdtCertificado->text(), QString());
        QVERIFY(w.rbOpcaoSIF->isChecked());
        QVERIFY(!w.rbOpcaoConferencia->isChecked());
    }

    // The plug-in's language changes the toolbar's captions; the window keeps its own caption, which
    // has no translation, instead of the base's "Report".
    void languageKeepsTheWindowCaption_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("sair");
        QTest::newRow("Portuguese") << 1 << "&Sair";
        QTest::newRow("Spanish") << 2 << "&Salir";
        QTest::newRow("English") << 3 << "E&xit";
    }
    void languageKeepsTheWindowCaption()
    {
        QFETCH(int, language);
        QFETCH(QString, sair);
        lang::LangDispatcher dispatcher;
        framework::setSharedLanguageDispatcher(&dispatcher);
        const auto unset = qScopeGuard([] { framework::setSharedLanguageDispatcher(nullptr); });
        WindowFixture f;
        dispatcher.setActiveLanguage(language);
        QCOMPARE(f.window->B_Sair->text(), sair);
        QCOMPARE(f.window->windowTitle(), QString("R206 - Relatório de Embarque Rastreabilidade"));
    }

    // The session's company is one the user may not see: the box shows none, and nothing of another
    // company is searched or printed until the user picks one.
    void sessionCompanyOutsideTheList()
    {
        WindowFixture f("4");
        QVERIFY(f.show());
        Window &w = *f.window;
        QCOMPARE(w.DBLookupComboBox1->currentIndex(), -1);
        QCOMPARE(w.DBLookupComboBox1->currentText(), QString());
        QVERIFY(w.empresaEscolhida().isNull());
        w.AdrockDateTimeEdit1->setDate(QDate(2024, 5, 10));

        ModalDriver search;
        QStringList sql;
        search.arm([&](QWidget *modal) {
            sql = f.search->Query->sql();
            static_cast<QDialog *>(modal)->reject();
        });
        w.b_romaneio->click();
        QVERIFY(f.search->Query->sqlText().contains(r206::romaneioSearchSql("10/05/2024", QVariant())));
        QCOMPARE(f.search->Query->recordCount(), 0);

        w.edRomaneio->setValue(10);
        ModalDriver box;
        box.armClick("OK");
        QTest::mouseClick(w.B_Visualiza, Qt::LeftButton);
        QCOMPARE(box.box().text, QString("Não há dados para a Impressão do Relatório! "));

        // Picking a company in the box makes it the one used.
        w.DBLookupComboBox1->setFocus();
        QTest::keyClick(w.DBLookupComboBox1, Qt::Key_End); // Zeta, company 1
        QCOMPARE(w.empresaEscolhida().toInt(), 1);
        const Shown shown = preview(w);
        QCOMPARE(shown.headings, threeProducts);
    }

    void searchStatementText_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QVariant>("company");
        QTest::addColumn<QString>("statement");
        const QString head = "select /*PRG# 351*/ r.sequencial_romaneio \"Romaneio\", TRUNC(r.data) \"Data\", re.nome "
                             "\"Região de Venda\" from orvel_ven.romaneio r, orvel_fin.regiao_venda re where "
                             "r.sequencial_regiao_venda = re.sequencial_regiao_venda   and r.data_saida = ";
        QTest::newRow("plain date") << "10/05/2024" << QVariant(1) << head + "'10/05/2024'  and r.codigo_empresa = 1";
        QTest::newRow("a quote inside the date text doubled")
            << "10/05'2024" << QVariant(123LL) << head + "'10/05''2024'  and r.codigo_empresa = 123";
        QTest::newRow("a quote closing the literal cannot end it")
            << "' or '1'='1" << QVariant(1) << head + "''' or ''1''=''1'  and r.codigo_empresa = 1";
        QTest::newRow("empty date box") << "" << QVariant(2.0) << head + "''  and r.codigo_empresa = 2";
        // Only a number is ever written as the company, whatever the list's column held.
        QTest::newRow("no company") << "10/05/2024" << QVariant() << head + "'10/05/2024'  and r.codigo_empresa = NULL";
        QTest::newRow("company code as text")
            << "10/05/2024" << QVariant("7") << head + "'10/05/2024'  and r.codigo_empresa = 7";
        QTest::newRow("text that is no number")
            << "10/05/2024" << QVariant("1 or 1=1") << head + "'10/05/2024'  and r.codigo_empresa = NULL";
        QTest::newRow("fraction") << "10/05/2024" << QVariant(1.5) << head + "'10/05/2024'  and r.codigo_empresa = NULL";
        QTest::newRow("beyond any whole number")
            << "10/05/2024" << QVariant(1e300) << head + "'10/05/2024'  and r.codigo_empresa = NULL";
    }
    void searchStatementText()
    {
        QFETCH(QString, date);
        QFETCH(QVariant, company);
        QFETCH(QString, statement);
        QCOMPARE(r206::romaneioSearchSql(date, company), statement);
    }

    // F3 in the shipment field opens the search whatever the modifiers; the confirmed shipment
    // fills the field and its region the label.
    void f3OpensTheSearch_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("F3") << Qt::KeyboardModifiers();
        QTest::newRow("Shift+F3") << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("Ctrl+F3") << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("Alt+F3") << Qt::KeyboardModifiers(Qt::AltModifier);
        QTest::newRow("Ctrl+Shift+Alt+F3")
            << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    }
    void f3OpensTheSearch()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        WindowFixture f;
        QVERIFY(f.show());
        Window &w = *f.window;
        w.AdrockDateTimeEdit1->setDate(QDate(2024, 5, 10));
        ModalDriver driver;
        QStringList shipments;
        driver.arm([&](QWidget *modal) {
            QCOMPARE(modal, f.search.get());
            db::Query &q = *f.search->Query;
            for (int row = 0; row < q.recordCount(); ++row)
                shipments << q.valueAt(row, 0).toString();
            for (int row = 0; row < q.recordCount(); ++row)
                if (q.valueAt(row, 0).toInt() == 10)
                    q.setRecNo(row);
            f.search->B_OK->click();
        });
        w.edRomaneio->setFocus();
        QTest::keyClick(w.edRomaneio, Qt::Key_F3, modifiers);
        QVERIFY(driver.ran());
        QVERIFY(f.search->Query->sqlText().contains(r206::romaneioSearchSql("10/05/2024", QVariant(1))));
        shipments.sort();
        QCOMPARE(shipments, QStringList({"10", "12"})); // company 1's departures of that day
        QCOMPARE(w.edRomaneio->value(), 10.0);
        QCOMPARE(w.lbRomaneio->text(), QString("Sul"));
    }

    void otherKeysOpenNothingAndCancelChangesNothing()
    {
        WindowFixture f;
        QVERIFY(f.show());
        Window &w = *f.window;
        w.AdrockDateTimeEdit1->setDate(QDate(2024, 5, 10));
        f.typeRomaneio("11");
        QCOMPARE(w.lbRomaneio->text(), QString("Nordeste"));

        ModalDriver driver;
        driver.arm([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); }, 300);
        w.edRomaneio->setFocus();
        QTest::keyClick(w.edRomaneio, Qt::Key_F2);
        QTest::keyClick(w.edRomaneio, Qt::Key_F4, Qt::ShiftModifier);
        QTest::qWait(400);
        QVERIFY(!driver.ran());

        driver.arm([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
        QTest::keyClick(w.edRomaneio, Qt::Key_F3);
        QVERIFY(driver.ran());
        QCOMPARE(w.edRomaneio->value(), 11.0);
        QCOMPARE(w.lbRomaneio->text(), QString("Nordeste"));
    }

    // The search dialog belongs to whoever opened the window: once it is gone (the plug-in released
    // while the window stays open), the button and F3 open nothing and change nothing.
    void aSearchDialogGoneOpensNothing()
    {
        WindowFixture f;
        QVERIFY(f.show());
        Window &w = *f.window;
        f.typeRomaneio("11");
        f.search.reset();

        ModalDriver driver;
        driver.arm([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); }, 300);
        w.b_romaneio->click();
        w.edRomaneio->setFocus();
        QTest::keyClick(w.edRomaneio, Qt::Key_F3);
        QTest::qWait(400);
        QVERIFY(!driver.ran());
        QCOMPARE(w.edRomaneio->value(), 11.0);
        QCOMPARE(w.lbRomaneio->text(), QString("Nordeste"));
    }

    // Leaving the shipment field: 0 keeps the label, a shipment shows its region (of any company),
    // one that does not exist empties the label.
    void regionLabel_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("label");
        QTest::newRow("0 keeps the region shown") << "0"
                                                  << "Sul";
        QTest::newRow("another shipment") << "12"
                                          << "Nordeste";
        QTest::newRow("another company's shipment") << "11"
                                                    << "Nordeste";
        QTest::newRow("no such shipment") << "999"
                                          << "";
        QTest::newRow("letters pasted among digits count as digits") << "1x2"
                                                                     << "Nordeste";
    }
    void regionLabel()
    {
        QFETCH(QString, typed);
        QFETCH(QString, label);
        WindowFixture f;
        QVERIFY(f.show());
        f.typeRomaneio("10");
        QCOMPARE(f.window->lbRomaneio->text(), QString("Sul"));
        QGuiApplication::clipboard()->setText(typed);
        f.window->edRomaneio->setFocus();
        f.window->edRomaneio->selectAll();
        QTest::keyClick(f.window->edRomaneio, Qt::Key_V, Qt::ControlModifier); // pasted, no key filter
        QTest::keyClick(f.window->edRomaneio, Qt::Key_Tab);
        QCOMPARE(f.window->lbRomaneio->text(), label);
    }

    // Both buttons, both models: the design by model, both parameters bound, the captions of the SIF
    // design whichever model, the weight format, the device, and what came out.
    void printAndPreview_data()
    {
        QTest::addColumn<bool>("sif");
        QTest::addColumn<bool>("print");
        QTest::newRow("SIF, preview") << true << false;
        QTest::newRow("SIF, print") << true << true;
        QTest::newRow("Conferência, preview") << false << false;
        QTest::newRow("Conferência, print") << false << true;
    }
    void printAndPreview()
    {
        QFETCH(bool, sif);
        QFETCH(bool, print);
        CapturedErrors errors;
        WindowFixture f;
        QVERIFY(f.show());
        Window &w = *f.window;
        (sif ? w.rbOpcaoSIF : w.rbOpcaoConferencia)->setChecked(true);
        QCOMPARE(w.rbOpcaoSIF->isChecked(), sif);
        w.EdtRastreabilidade->setText("RT-77");
        w.EdtDataEmissao->setDate(QDate(2024, 5, 11));
        w.EdtCertificado->setText("CSI 9");
        f.typeRomaneio("10");
        const QString label = sif ? "ppLabelProduto" : "ppLabelProduto2";
        auto *main = w.findChild<db::Query *>("Q_RelatorioEmbarque");
        QVERIFY(main);

        if (print) {
            QTemporaryDir dir;
            const QString file = dir.filePath("printed.pdf");
            ModalDriver driver;
            int maxPage = 0;
            driver.arm([&](QWidget *modal) {
                auto *dialog = qobject_cast<QPrintDialog *>(modal);
                QVERIFY(dialog);
                QVERIFY(dialog->testOption(QAbstractPrintDialog::PrintToFile));
                maxPage = dialog->maxPage();
                dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                dialog->printer()->setOutputFileName(file);
                dialog->QDialog::done(QDialog::Accepted);
            });
            QTest::mouseClick(w.B_Imprime, Qt::LeftButton);
            QVERIFY(driver.ran());
            QCOMPARE(maxPage, 1);
            QVERIFY(QFileInfo(file).size() > 0);
            const QString text = pdfText(file);
            if (!text.isEmpty()) {
                for (const QString &heading : threeProducts)
                    QVERIFY2(text.contains(heading), qPrintable(text));
            }
            QCOMPARE(w.Relatorio->deviceType(), QString("Printer"));
        } else {
            const Shown shown = preview(w, label);
            QVERIFY(shown.ran);
            QCOMPARE(shown.parent, &w);      // owned by the window while it shows
            QVERIFY(shown.preview.isNull()); // and released afterwards
            QCOMPARE(shown.pages, 1);
            QCOMPARE(shown.headings, threeProducts);
            QCOMPARE(w.Relatorio->deviceType(), QString("Screen"));
        }
        QCOMPARE(w.Relatorio->objectName(), QString(sif ? "RB_Relatorio" : "rb_conferencia"));
        QVERIFY(main->active()); // stays open after the print
        QCOMPARE(main->recordCount(), 6);
        QCOMPARE(main->fieldByName("PESO").displayFormat(), QString("##,###,##0.00"));
        auto *sifDesign = w.findChild<report::Report *>("RB_Relatorio");
        QCOMPARE(sifDesign->element("ppLabelRstrebilidade")->text,
            QString("RELATÓRIO DE RASTREABILIDADE nºRT-77, emitido em 11/05/2024"));
        QCOMPARE(sifDesign->element("ppLabelCertificado")->text,
            QString("1. Relacionado ao Relatório de Carga para Embasamento de Certificação: CSI 9"));
        QCOMPARE(errors.messages(), QStringList());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void twoPreviewsNumberFromOne()
    {
        WindowFixture f;
        QVERIFY(f.show());
        f.typeRomaneio("10");
        const Shown first = preview(*f.window);
        const Shown second = preview(*f.window);
        QCOMPARE(first.headings, threeProducts);
        QCOMPARE(second.headings, threeProducts);
        f.window->rbOpcaoConferencia->setChecked(true);
        QCOMPARE(preview(*f.window, "ppLabelProduto2").headings, threeProducts);
    }

    // The captions typed by the user, empty or full of quotes, reach the title as they stand.
    void captions_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QDate>("issued");
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<QString>("title");
        QTest::newRow("all empty") << "" << QDate() << ""
                                   << "RELATÓRIO DE RASTREABILIDADE nº, emitido em ";
        const QString quotes(25, '\'');
        QTest::newRow("25 quotes") << quotes << QDate(2024, 12, 31) << quotes
                                   << "RELATÓRIO DE RASTREABILIDADE nº" + quotes + ", emitido em 31/12/2024";
    }
    void captions()
    {
        QFETCH(QString, number);
        QFETCH(QDate, issued);
        QFETCH(QString, certificate);
        QFETCH(QString, title);
        CapturedErrors errors;
        WindowFixture f;
        QVERIFY(f.show());
        Window &w = *f.window;
        w.rbOpcaoConferencia->setChecked(true); // the SIF captions are set whichever model
        w.EdtRastreabilidade->setFocus();
        QTest::keyClicks(w.EdtRastreabilidade, number + "excess");
        QCOMPARE(w.EdtRastreabilidade->text(), (number + "excess").left(25));
        w.EdtRastreabilidade->setText(number);
        w.EdtDataEmissao->setDate(issued);
        w.EdtCertificado->setText(certificate);
        f.typeRomaneio("10");
        QVERIFY(preview(w, "ppLabelProduto2").ran);
        auto *sifDesign = w.findChild<report::Report *>("RB_Relatorio");
        QCOMPARE(sifDesign->element("ppLabelRstrebilidade")->text, title);
        QCOMPARE(sifDesign->element("ppLabelCertificado")->text,
            "1. Relacionado ao Relatório de Carga para Embasamento de Certificação: " + certificate);
        QCOMPARE(errors.messages(), QStringList());
    }

    // Nothing to print: the message, nothing else, and the next click is accepted again.
    void emptyResult_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("shipment");
        QTest::addColumn<bool>("noCompany");
        QTest::newRow("shipment without boxes, preview") << "B_Visualiza"
                                                         << "12" << false;
        QTest::newRow("shipment without boxes, print") << "B_Imprime"
                                                       << "12" << false;
        QTest::newRow("shipment 0") << "B_Visualiza"
                                    << "0" << false;
        QTest::newRow("another company's shipment") << "B_Imprime"
                                                    << "11" << false;
        QTest::newRow("no such shipment") << "B_Visualiza"
                                          << "999" << false;
        QTest::newRow("no company chosen") << "B_Visualiza"
                                           << "10" << true;
    }
    void emptyResult()
    {
        QFETCH(QString, button);
        QFETCH(QString, shipment);
        QFETCH(bool, noCompany);
        CapturedErrors errors;
        WindowFixture f;
        QVERIFY(f.show());
        if (noCompany)
            f.window->DBLookupComboBox1->setKeyValue(QVariant());
        f.typeRomaneio(shipment);
        auto *clicked = f.window->findChild<QWidget *>(button);
        for (int click = 0; click < 2; ++click) {
            ModalDriver driver;
            driver.armClick("OK");
            QTest::mouseClick(clicked, Qt::LeftButton);
            QVERIFY(driver.ran());
            QCOMPARE(driver.box().text, QString("Não há dados para a Impressão do Relatório! "));
            QCOMPARE(driver.box().icon, QMessageBox::Information);
            QCOMPARE(driver.box().buttons, QStringList{"OK"});
        }
        QVERIFY(f.window->findChildren<framework::TF_Preview *>().isEmpty());
        QCOMPARE(errors.messages(), QStringList());
    }

    // An empty departure date: the search lists nothing; the window goes on.
    void emptyDateBox()
    {
        CapturedErrors errors;
        WindowFixture f;
        QVERIFY(f.show());
        Window &w = *f.window;
        w.AdrockDateTimeEdit1->setFocus();
        w.AdrockDateTimeEdit1->selectAll();
        QTest::keyClick(w.AdrockDateTimeEdit1, Qt::Key_Delete);
        QTest::keyClick(w.AdrockDateTimeEdit1, Qt::Key_Tab);
        QVERIFY(w.AdrockDateTimeEdit1->date().isNull());
        QCOMPARE(w.AdrockDateTimeEdit1->Text(), QString());
        ModalDriver driver;
        driver.arm([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); }, 1000);
        w.b_romaneio->click();
        QVERIFY(f.search->Query->sqlText().contains("and r.data_saida = ''  and r.codigo_empresa = 1"));
        QCOMPARE(f.search->Query->recordCount(), 0);
        QCOMPARE(w.edRomaneio->value(), 0.0);
        QCOMPARE(errors.messages(), QStringList());
        f.typeRomaneio("10");
        QCOMPARE(preview(w).headings, threeProducts);
    }

    // A date typed half-way is refused when the box is left: beep, the date it had.
    void partialDateIsRefused()
    {
        WindowFixture f;
        QVERIFY(f.show());
        TDateEdit *date = f.window->AdrockDateTimeEdit1;
        date->setDate(QDate(2024, 5, 10));
        date->setFocus();
        date->selectAll();
        QTest::keyClicks(date, "3102");
        QTest::keyClick(date, Qt::Key_Tab);
        QCOMPARE(date->date(), QDate(2024, 5, 10));
        QCOMPARE(date->Text(), QString("10/05/2024"));
    }

    // The server goes away during the main query: the error reaches the application's handler, no
    // preview is left behind, and once the line is back the same window prints.
    void connectionDroppedDuringTheQuery()
    {
        CapturedErrors errors;
        WindowFixture f;
        QVERIFY(f.show());
        Window &w = *f.window;
        f.typeRomaneio("10");
        DroppingDriver::line() = DroppingDriver::Line::DropsAtMainQuery;
        QTest::mouseClick(w.B_Visualiza, Qt::LeftButton);
        QCOMPARE(errors.messages().size(), 1);
        QVERIFY2(errors.messages().at(0).startsWith("ORA-03113"), qPrintable(errors.messages().at(0)));
        QVERIFY(w.findChildren<framework::TF_Preview *>().isEmpty());

        // While the line is down every action fails with its error; nothing else happens.
        QTest::mouseClick(w.B_Imprime, Qt::LeftButton);
        w.edRomaneio->setFocus();
        QTest::keyClick(w.edRomaneio, Qt::Key_F3);
        QCOMPARE(errors.messages().size(), 3);
        QVERIFY(errors.messages().at(1).startsWith("ORA-03114"));
        QVERIFY(errors.messages().at(2).startsWith("ORA-03114"));
        QVERIFY(w.isVisible());
        QVERIFY(QApplication::activeModalWidget() == nullptr);

        DroppingDriver::line() = DroppingDriver::Line::Up;
        QCOMPARE(preview(w).headings, threeProducts);
        QCOMPARE(errors.messages().size(), 3);
    }
};

QTEST_MAIN(TestR206Window)
#include "tst_r206_window.moc"
