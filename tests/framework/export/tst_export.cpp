// The report exports: the spreadsheet file, the PDF, the automation export and the export window,
// over a small query of one row per kind of value, with every message box answered by a driver.
#include "framework/PrintForm5.h"
#include "framework/RelatorioExportar.h"
#include "framework/forms/FormsSupport.h"
#include "platform/db/DbFixture.h"
#include "platform/format/FormatSettings.h"
#include "platform/report/QueryCursor.h"
#include "platform/report/Report.h"
#include "platform/sheet/XlsxReadBack.h"
#include "support/ModalDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <limits>
#include <unistd.h>

using namespace framework;

namespace {

const QString kDone = "Exportação concluída! \nDeseja visualizar a planilha?";
const QString kFailed = "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.";
const QString kOverwrite = "O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?";
const QString kExported = "Relatório exportado com sucesso";
const QString kNoPath = "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!";
const QString kNoOpener = "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\n"
                          "Verifique se algum destes softwares estão instalado!";

QByteArray contents(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString &file, const QByteArray &data)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Answers the boxes that show up one after another, in order, each with its button; keeps what
// each showed.
class Answers
{
public:
    explicit Answers(QStringList buttons) : m_buttons(std::move(buttons)) { armNext(); }
    const QList<ModalDriver::BoxSnapshot> &boxes() const { return m_boxes; }
    QStringList texts() const
    {
        QStringList t;
        for (const auto &box : m_boxes)
            t << box.text;
        return t;
    }

private:
    void armNext()
    {
        if (m_buttons.isEmpty())
            return;
        const QString button = m_buttons.takeFirst();
        m_driver.arm([this, button](QWidget *modal) {
            m_boxes << ModalDriver::snapshot(modal);
            ModalDriver::click(modal, button);
            armNext();
        });
    }
    QStringList m_buttons;
    ModalDriver m_driver;
    QList<ModalDriver::BoxSnapshot> m_boxes;
};

report::Design oneLine()
{
    report::Design d;
    d.detail = {"Detail", 10, false, {report::dataField("n", "NAME", 0, 0, 50, 5, report::arial(10))}};
    return d;
}

} // namespace

class TestExport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_savedFormats = format::current();
        format::current() = format::FormatSettings::fromLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        m_path = qgetenv("PATH");
    }
    void cleanupTestCase() { format::current() = m_savedFormats; }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_db = openMemoryDatabase(QStringLiteral("Data_Base"));
        exec(*m_db, "create table item (qty INTEGER, price NUMBER, made DATE, stamp TIMESTAMP, name VARCHAR2(40))");
        exec(*m_db, "insert into item values "
                    "(12, 1200.5, to_date('2026-03-05', 'YYYY-MM-DD'), "
                    "to_date('2026-03-05 14:30:15', 'YYYY-MM-DD HH24:MI:SS'), 'Picanha Açúcar'),"
                    "(NULL, NULL, NULL, NULL, NULL)");
        m_query = std::make_unique<db::Query>();
        m_query->setDatabase(m_db.get());
        m_query->setSql("select qty, price, made, stamp, name from item order by qty");
        m_query->open();
        m_query->field(1).setDisplayLabel("Preço unitário");
        m_cursor = std::make_unique<report::QueryCursor>(*m_query);
        m_report = std::make_unique<report::Report>(oneLine());
        m_report->setCursor(m_cursor.get());
    }
    void cleanup()
    {
        qputenv("PATH", m_path);
        m_report.reset();
        m_cursor.reset();
        m_query.reset();
        m_db.reset();
    }

    void spreadsheetCellsByFieldType()
    {
        auto window = makeForm<TF_Print_Form5>();
        Answers answers({"No"});
        window->exportar_excel2(m_query.get(), file("types.xlsx"));
        QCOMPARE(answers.boxes().size(), 1);
        const ModalDriver::BoxSnapshot &box = answers.boxes().first();
        QCOMPARE(box.text, kDone);
        QCOMPARE(box.title, QString(".:: Processo Concluído ::."));
        QCOMPARE(box.icon, QMessageBox::Question);
        QCOMPARE(box.buttons, QStringList({"No", "Yes"}));
        QVERIFY(m_query->eof());

        const readback::Workbook back = readback::read(file("types.xlsx"));
        QCOMPARE(back.error, QString());
        QCOMPARE(back.sheetNames, QStringList({"Relatório", "Planilha2"}));
        QStringList header;
        for (const char *ref : {"A1", "B1", "C1", "D1", "E1"})
            header << back.cell(ref).value;
        QCOMPARE(header, QStringList({"QTY", "Preço unitário", "MADE", "STAMP", "NAME"}));
        const auto check = [&](const QString &ref, const QString &kind, const QString &value, const QString &format) {
            const readback::Cell cell = back.cell(ref);
            QCOMPARE(cell.kind, kind);
            QCOMPARE(cell.value, value);
            QCOMPARE(cell.numberFormat, format);
        };
        check("A2", "number", "12", "");
        check("B2", "number", "1200.5", "");
        check("C2", "number", "46086", "dd/mm/yyyy");
        QCOMPARE(back.cell("D2").numberFormat, QString("dd/mm/yyyy hh:mm:ss"));
        QCOMPARE(back.cell("D2").value.toDouble(), 46086 + (14 * 3600 + 30 * 60 + 15) / 86400.0);
        check("E2", "text", "Picanha Açúcar", "");
        // Nulls: 0 for numbers, the zero date-time for dates, nothing for text.
        check("A3", "number", "0", "");
        check("B3", "number", "0", "");
        check("C3", "number", "0", "dd/mm/yyyy");
        check("D3", "number", "0", "dd/mm/yyyy");
        QVERIFY(!back.cells.contains("E3"));
        QCOMPARE(back.cells.size(), 14);
    }

    // Texts past a cell's limit, header names XML cannot carry, NaN and infinities, dates before
    // 1900: the file reads back whole, with sound values.
    void awkwardValues()
    {
        m_query->setCachedUpdates(true);
        m_query->first();
        m_query->field(1).setValue(std::numeric_limits<double>::quiet_NaN());
        m_query->field(4).setValue(QString(40000, QChar('y')));
        m_query->field(2).setValue(QDateTime(QDate(1850, 5, 1), QTime(0, 0)));
        m_query->next();
        m_query->field(1).setValue(std::numeric_limits<double>::infinity());
        m_query->field(0).setDisplayLabel(QString("Qtd") + QChar(1) + "<&>" + QChar(0xFFFF));

        auto window = makeForm<TF_Print_Form5>();
        Answers answers({"No"});
        window->exportar_excel2(m_query.get(), file("awkward.xlsx"));
        QCOMPARE(answers.texts(), QStringList{kDone});
        const readback::Workbook back = readback::read(file("awkward.xlsx"));
        QCOMPARE(back.error, QString());
        QCOMPARE(back.cell("A1").value, QString("Qtd") + QChar(1) + "<&>" + QChar(0xFFFF));
        QCOMPARE(back.cell("B2").value, QString("NAN"));
        QCOMPARE(back.cell("B3").value, QString("INF"));
        QCOMPARE(back.cell("C2").value, QString("01/05/1850"));
        QCOMPARE(back.cell("E2").value, QString(32767, QChar('y')));
    }

    // Every failure of the spreadsheet file ends in its one message, and no file is left behind.
    void failedSpreadsheetShowsOneMessage_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("folder that does not exist") << "missing/out.xlsx";
        QTest::newRow("path that is a folder") << "folder";
        QTest::newRow("folder that cannot be written") << "locked/out.xlsx";
        QTest::newRow("no file name") << "";
    }
    void failedSpreadsheetShowsOneMessage()
    {
        QFETCH(QString, target);
        QVERIFY(QDir(m_dir->path()).mkdir("folder"));
        QVERIFY(QDir(m_dir->path()).mkdir("locked"));
        QString path = target.isEmpty() ? QString() : file(target);
        if (target.startsWith("locked")) {
            if (geteuid() == 0)
                path = "/proc/r206-export.xlsx"; // root writes anywhere else
            else
                QVERIFY(QFile::setPermissions(file("locked"), QFile::ReadOwner | QFile::ExeOwner));
        }
        CapturedErrors errors;
        auto window = makeForm<TF_Print_Form5>();
        Answers answers({"OK"});
        window->exportar_excel2(m_query.get(), path);
        QCOMPARE(answers.texts(), QStringList{kFailed});
        QCOMPARE(answers.boxes().first().icon, QMessageBox::Information);
        QCOMPARE(errors.messages(), QStringList());
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({"folder", "locked"}));
        QVERIFY(QDir(file("folder")).isEmpty());
        QVERIFY(!QFile::exists("/proc/r206-export.xlsx"));
        QFile::setPermissions(file("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Yes to "Deseja visualizar a planilha?": the desktop's opener gets the file; with none the
    // warning shows and nothing fails.
    void openingTheWrittenSpreadsheet_data()
    {
        QTest::addColumn<bool>("opener");
        QTest::newRow("stand-in desktop opener") << true;
        QTest::newRow("no opener on the PATH") << false;
    }
    void openingTheWrittenSpreadsheet()
    {
        QFETCH(bool, opener);
        QTemporaryDir bin;
        if (opener) {
            QFile script(bin.filePath("xdg-open"));
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(QString("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '%1'\n").arg(bin.filePath("args")).toUtf8());
            script.close();
            QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        qputenv("PATH", bin.path().toUtf8());
        CapturedErrors errors;
        auto window = makeForm<TF_Print_Form5>();
        Answers answers(opener ? QStringList{"Yes"} : QStringList{"Yes", "OK"});
        window->exportar_excel2(m_query.get(), file("open me.xlsx"));
        if (opener) {
            QTRY_COMPARE(contents(bin.filePath("args")), (file("open me.xlsx") + "\n").toUtf8());
            QTest::qWait(100);
            QCOMPARE(answers.texts(), QStringList{kDone});
        } else {
            QCOMPARE(answers.texts(), QStringList({kDone, kNoOpener}));
            QCOMPARE(answers.boxes().at(1).title, QString(".:: Advertência ::."));
            QCOMPARE(answers.boxes().at(1).icon, QMessageBox::Warning);
        }
        QCOMPARE(errors.messages(), QStringList());
    }

    // Two exports from one export window: the kept workbook has grown by one empty sheet each time.
    void secondExportFromOneWindow()
    {
        TF_RelatorioExportar *window = exportWindow();
        QVERIFY(F_Print_Form5());
        QVERIFY(!F_Print_Form5()->isVisible());
        window->caminho->setText(file("twice.xlsx"));
        Answers answers({"No", "No"});
        window->B_Localiza->click();
        window->B_Localiza->click();
        QCOMPARE(answers.texts(), QStringList({kDone, kDone}));
        const readback::Workbook back = readback::read(file("twice.xlsx"));
        QCOMPARE(back.sheetNames, QStringList({"Relatório", "Planilha2", "Planilha3"}));
        QCOMPARE(back.cell("E2").value, QString("Picanha Açúcar"));
        QVERIFY(readback::read(file("twice.xlsx"), 2).cells.isEmpty());
        QVERIFY(readback::read(file("twice.xlsx"), 3).cells.isEmpty());
        QVERIFY(window->isVisible()); // it stays open

        app::Application::instance().release(window);
        QVERIFY(!F_Print_Form5()); // released with it
    }

    // The path as typed for Excel; with ".pdf" added for PDF, also after the chooser's ".xlsx".
    void fileNameByFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("typed"); // "chooser:NAME" picks NAME in the save dialog
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("pdf");
        QTest::newRow("PDF gets .pdf") << "PDF" << "rel" << "rel.pdf" << true;
        QTest::newRow("PDF after the chooser") << "PDF" << "chooser:rel" << "rel.xlsx.pdf" << true;
        QTest::newRow("typed format that names no item") << "pdf" << "rel" << "rel.pdf" << true;
        QTest::newRow("Excel without extension") << "Excel" << "rel" << "rel" << false;
        QTest::newRow("Excel after the chooser") << "Excel" << "chooser:rel" << "rel.xlsx" << false;
    }
    void fileNameByFormat()
    {
        QFETCH(QString, format);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(bool, pdf);
        TF_RelatorioExportar *window = exportWindow();
        window->cxComboFormaExportar->setEditText(format);
        if (typed.startsWith("chooser:")) {
            ModalDriver chooser;
            chooser.arm([&](QWidget *modal) {
                auto *dialog = qobject_cast<QFileDialog *>(modal);
                dialog->setDirectory(m_dir->path());
                dialog->selectFile(typed.mid(8));
                QMetaObject::invokeMethod(dialog, "accept");
            });
            window->b_arquivo->click();
            QVERIFY(chooser.ran());
            QCOMPARE(window->caminho->text(), file("rel.xlsx"));
        } else {
            window->caminho->setText(file(typed));
        }
        Answers answers({pdf ? "OK" : "No"});
        window->B_Localiza->click();
        QCOMPARE(answers.texts(), QStringList{pdf ? kExported : kDone});
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{written});
        const QByteArray head = contents(file(written)).left(4);
        QCOMPARE(head, pdf ? QByteArray("%PDF") : QByteArray("PK\x03\x04"));
        if (pdf) {
            QCOMPARE(m_report->deviceType(), QString("PDFFile"));
            QCOMPARE(m_report->textFileName(), file(written));
        }
        app::Application::instance().release(window);
    }

    // The archival choice gives the PDF/A-2b form (identification in the metadata, sRGB output
    // intent); without it the PDF is the plain one.
    void archivalPdf_data()
    {
        QTest::addColumn<bool>("archival");
        QTest::newRow("archival") << true;
        QTest::newRow("plain") << false;
    }
    void archivalPdf()
    {
        QFETCH(bool, archival);
        TF_RelatorioExportar *window = exportWindow();
        window->cxComboFormaExportar->setEditText("PDF");
        window->cbArquivamento->setChecked(archival);
        window->caminho->setText(file("anexo"));
        Answers answers({"OK"});
        window->B_Localiza->click();
        QCOMPARE(answers.texts(), QStringList{kExported});
        const QByteArray pdf = contents(file("anexo.pdf"));
        QCOMPARE(pdf.contains("<pdfaid:part>2</pdfaid:part>"), archival);
        QCOMPARE(pdf.contains("<pdfaid:conformance>B</pdfaid:conformance>"), archival);
        QCOMPARE(pdf.contains("/OutputIntents"), archival);
        QVERIFY(pdf.contains("<dc:language><rdf:Bag><rdf:li>pt-BR</rdf:li></rdf:Bag></dc:language>"));
        QCOMPARE(m_report->pdfForm(), archival ? report::PdfForm::Archival : report::PdfForm::Plain);
        app::Application::instance().release(window);
    }

    void emptyPathIsRefused()
    {
        TF_RelatorioExportar *window = exportWindow();
        QVERIFY(showActive(*window));
        window->cxComboFormaExportar->setFocus();
        Answers answers({"OK"});
        window->B_Localiza->click();
        QCOMPARE(answers.texts(), QStringList{kNoPath});
        QCOMPARE(answers.boxes().first().icon, QMessageBox::Information);
        QTRY_COMPARE(window->focusWidget(), window->caminho);
        QVERIFY(QDir(m_dir->path()).isEmpty());
        app::Application::instance().release(window);
    }

    // No to the overwrite question leaves the file byte for byte and says nothing more.
    void noToOverwrite_data()
    {
        QTest::addColumn<bool>("automation");
        QTest::newRow("PDF") << false;
        QTest::newRow("automation") << true;
    }
    void noToOverwrite()
    {
        QFETCH(bool, automation);
        const QByteArray old("the export of yesterday\r\n\0 binary", 34);
        writeFile(file("rel.pdf"), old);
        auto window = makeForm<TF_Print_Form5>();
        Answers answers({"No"});
        if (automation)
            window->exportar_excel(m_query.get(), file("rel.pdf"), 0);
        else
            window->exportar_pdf(m_report.get(), file("rel.pdf"));
        QCOMPARE(answers.texts(), QStringList{kOverwrite});
        QCOMPARE(answers.boxes().first().icon, QMessageBox::Warning);
        QCOMPARE(answers.boxes().first().buttons, QStringList({"No", "Yes"}));
        QCOMPARE(contents(file("rel.pdf")), old);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"rel.pdf"});
        QCOMPARE(m_report->deviceType(), QString("Screen"));
    }

    void yesToOverwriteReplacesThePdf()
    {
        writeFile(file("rel.pdf"), "old");
        auto window = makeForm<TF_Print_Form5>();
        Answers answers({"Yes", "OK"});
        window->exportar_pdf(m_report.get(), file("rel.pdf"));
        QCOMPARE(answers.texts(), QStringList({kOverwrite, kExported}));
        QCOMPARE(contents(file("rel.pdf")).left(4), QByteArray("%PDF"));
    }

    // The automation export: header widths, value widths, and the value read from the field's text.
    void automationExport_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<QStringList>("header");
        QTest::newRow("all fields") << 0 << QStringList({"QTY", "Preço unitário", "MADE", "STAMP", "NAME"});
        QTest::newRow("the first two") << 2 << QStringList({"QTY", "Preço unitário"});
    }
    void automationExport()
    {
        QFETCH(int, columns);
        QFETCH(QStringList, header);
        m_query->setCachedUpdates(true);
        m_query->first();
        m_query->next();
        m_query->field(4).setValue("12,5"); // reads as a number
        auto window = makeForm<TF_Print_Form5>();
        Answers answers({"OK"});
        window->exportar_excel(m_query.get(), file("auto.xlsx"), columns);
        QCOMPARE(answers.texts(), QStringList{kExported});

        const readback::Workbook back = readback::read(file("auto.xlsx"));
        QCOMPARE(back.error, QString());
        QStringList got;
        for (const char *ref : {"A1", "B1", "C1", "D1", "E1"})
            if (back.cells.contains(ref))
                got << back.cell(ref).value;
        QCOMPARE(got, header);
        // "Preço unitário" is 14 long: 17; "1200,5" does not pass it.
        QVERIFY(std::abs(back.widths.value(2) - 17) < 1.0 / 7);
        QCOMPARE(back.cell("B2").value, QString("1200.5"));
        QVERIFY(!back.cells.contains("A3")); // a null field: empty text, an empty cell
        if (columns == 0) {
            // "05/03/2026 14:30:15" is 19 long: 29.
            QVERIFY(std::abs(back.widths.value(4) - 29) < 1.0 / 7);
            QCOMPARE(back.cell("C2").numberFormat, QString("dd/mm/yyyy"));
            QCOMPARE(back.cell("C2").value, QString("46086"));
            QVERIFY(back.cell("D2").numberFormat.startsWith("dd/mm/yyyy hh"));
            QCOMPARE(back.cell("E2").value, QString("Picanha Açúcar"));
            QCOMPARE(back.cell("E2").kind, QString("text"));
            QCOMPARE(back.cell("E3").kind, QString("number"));
            QCOMPARE(back.cell("E3").value, QString("12.5"));
        } else {
            QVERIFY(!back.cells.contains("C2"));
        }
    }

    // exportar_relatorio: the window, modal, with the opener's query and report; released after.
    void exportWindowOpenedModally()
    {
        auto base = makeForm<TF_Print_Form5>();
        QString seen;
        ModalDriver driver;
        driver.arm([&](QWidget *modal) {
            auto *window = qobject_cast<TF_RelatorioExportar *>(modal);
            if (!window)
                return;
            seen = QString("%1 %2 %3 %4 %5")
                       .arg(window->objectName(), window->windowTitle(), window->cxComboFormaExportar->currentText())
                       .arg(window->Q_Registro == m_query.get() && window->ppRelatorio == m_report.get())
                       .arg(window->NumeroTotalColunas);
            QVERIFY(F_RelatorioExportar() == window);
            QVERIFY(F_Print_Form5() && F_Print_Form5() != base.get());
            window->B_Sair->click();
        });
        base->exportar_relatorio(m_query.get(), m_report.get(), 7);
        QVERIFY(driver.ran());
        QVERIFY(!driver.leftOpen());
        QCOMPARE(seen, QString("F_RelatorioExportar Exportar Excel 1 7"));
        QVERIFY(!F_RelatorioExportar());
        QVERIFY(!F_Print_Form5());
    }

private:
    QString file(const QString &name) const { return m_dir->filePath(name); }
    TF_RelatorioExportar *exportWindow()
    {
        auto *window = createForm<TF_RelatorioExportar>();
        window->Q_Registro = m_query.get();
        window->ppRelatorio = m_report.get();
        window->show();
        return window;
    }

    format::FormatSettings m_savedFormats;
    QByteArray m_path;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<db::Database> m_db;
    std::unique_ptr<db::Query> m_query;
    std::unique_ptr<report::QueryCursor> m_cursor;
    std::unique_ptr<report::Report> m_report;
};

QTEST_MAIN(TestExport)
#include "tst_export.moc"
