// Reports written as PDF files and read back with pdftotext -bbox / pdfinfo / pdftoppm: pages, texts,
// positions; the direct writer against the painter, its fallback and its failures.
#include "platform/format/FormatSettings.h"
#include "platform/report/Cursor.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "reports/r206/R206Designs.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace report;

namespace {

struct Word
{
    int page;
    QString text;
    QRectF box; // mm
};

// Words of every page, positions converted from points to millimetres.
std::vector<Word> readWords(const QString &pdf)
{
    QProcess p;
    p.start("pdftotext", {"-bbox", pdf, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression tag(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<Word> words;
    int page = 0;
    const double k = 25.4 / 72.0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
        const double x1 = m.captured(3).toDouble(), y1 = m.captured(4).toDouble();
        words.push_back({page, m.captured(5), QRectF(x0 * k, y0 * k, (x1 - x0) * k, (y1 - y0) * k)});
    }
    return words;
}

const Word *findWord(const std::vector<Word> &words, int page, const QString &text)
{
    for (const Word &w : words) {
        if (w.page == page && w.text == text)
            return &w;
    }
    return nullptr;
}

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "Pages", "Page size", "Title"... of pdfinfo.
QString pdfInfo(const QString &pdf, const QString &field)
{
    for (const QString &line : runTool("pdfinfo", {pdf}).split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed();
    }
    return {};
}

// The first page's size in points, to three decimals as pdfinfo prints it.
QSizeF pageSize(const QString &pdf)
{
    static const QRegularExpression size(R"(^([\d.]+) x ([\d.]+) pts)");
    const auto m = size.match(pdfInfo(pdf, "Page size"));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// Every word of one file has the same text at the same place (within tolerance mm) in the other.
QString compareWords(const std::vector<Word> &expected, const std::vector<Word> &actual, double tolerance)
{
    if (expected.size() != actual.size())
        return QString("%1 words expected, %2 read").arg(expected.size()).arg(actual.size());
    std::vector<bool> used(actual.size(), false);
    for (const Word &e : expected) {
        bool found = false;
        for (std::size_t i = 0; i < actual.size() && !found; ++i) {
            const Word &a = actual[i];
            if (!used[i] && a.page == e.page && a.text == e.text && qAbs(a.box.left() - e.box.left()) < tolerance
                && qAbs(a.box.right() - e.box.right()) < tolerance && qAbs(a.box.top() - e.box.top()) < tolerance) {
                used[i] = true;
                found = true;
            }
        }
        if (!found)
            return QString("page %1: '%2' at %3, %4 mm not found")
                .arg(e.page)
                .arg(e.text)
                .arg(e.box.left())
                .arg(e.box.top());
    }
    return {};
}

// Rows as the shipment query gives them: two products, accents, a long description.
TableCursor shipmentRows()
{
    const QStringList columns{"SEQUENCIAL_ROMANEIO", "CODIGO_PRODUTO", "DESCRICAO_PRODUTO", "ESTABELECIMENTO_PRODUTOR",
        "LOTE", "DATA_ABATE", "RASTREABILIDADE", "DATA_DESOSSA", "DATA_PRODUCAO", "DATA_FINAL_CONGELAMENTO",
        "DATA_VALIDADE", "NUMERO_PECAS", "QUANTIDADE_CAIXA", "PESO_BRUTO", "PESO"};
    std::vector<std::vector<QVariant>> rows;
    const QDate d(2026, 3, 9);
    for (int i = 0; i < 7; ++i) {
        const int product = i < 4 ? 101 : 202;
        rows.push_back({1.0, double(product),
            product == 101 ? QString("CORAÇÃO BOVINO CONGELADO – EXPORTAÇÃO “ÁFRICA”")
                           : QString("MÚSCULO DIANTEIRO SEM OSSO ").repeated(6),
            2500.0, d.addDays(i), d.addDays(i), QString("BR%1").arg(1050000 + i),
            d.addDays(i + 1).toString("dd/MM/yyyy"), d.addDays(i + 1), d.addDays(i + 3), d.addDays(i + 365),
            QString::number(4 + i), double(1 + i % 3), 20.6 + i * 1.125, 20.0 + i * 1.125});
    }
    return TableCursor(columns, std::move(rows));
}

// Accents, the three alignments, a value clipped by its cell, a filled frame and a line, landscape.
Design fixtureDesign()
{
    Design d;
    d.page.landscape = true;
    d.page.documentName = "Conferência";
    Element band = shape("band", 0, 0, 200, 8, QColor(192, 192, 192));
    d.pageHeader = {"PageHeader", 40, false,
        {band, label("left", "Ação à esquerda", 1, 1, 90, 5, arial(10, true)),
            label("centre", "Página de conferência – “exportação”", 0, 10, 200, 5, arial(12), Align::Center),
            label("right", "Preço: € 1.234,56", 100, 18, 100, 5, arial(8), Align::Right),
            label("clipped", "CORTEDESOSSADO", 20, 28, 12, 5, arial(9)), line("rule", 0, 36, 200)}};
    Element italic = label("italic", "Observação em itálico", 0, 0, 120, 5, arial(9));
    italic.font.italic = true;
    d.detail = {"Detail", 8, false, {italic}};
    return d;
}

Document layOut(Design design, int rows)
{
    std::vector<std::vector<QVariant>> values(static_cast<std::size_t>(rows), std::vector<QVariant>{1.0});
    TableCursor data({"N"}, std::move(values));
    Report report(std::move(design));
    report.setCursor(&data);
    return report.layout();
}

Document layOutR206(bool sif)
{
    TableCursor rows = shipmentRows();
    std::unique_ptr<Report> report(sif ? r206::createRelatorio(nullptr) : r206::createConferencia(nullptr));
    report->setCursor(&rows);
    r206::numberProductHeadings(*report, sif ? "ppLabelProduto" : "ppLabelProduto2");
    return report->layout();
}

// Writes with the writer asked for and says which one wrote.
PdfFileOutput::Writer writePdf(const Document &doc, const QString &file, PdfFileOutput::Writer writer)
{
    PdfFileOutput out(file, writer);
    out.write(doc);
    return out.usedWriter();
}

QImage render(const QString &pdf, const QString &prefix)
{
    QProcess p;
    p.start("pdftoppm", {"-r", "50", "-gray", "-png", "-singlefile", "-f", "1", "-l", "1", pdf, prefix});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QImage(prefix + ".png").convertToFormat(QImage::Format_Grayscale8);
}

} // namespace

class TestReportPdf : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { format::current() = format::FormatSettings{}; }

    void writtenTextReadsBackInPlace()
    {
        Design d;
        d.pageHeader = {"PageHeader", 20, true,
            {label("title", "ANEXO V", 32.81, 0.79, 129.91, 5, arial(12, true), Align::Center),
                label("left", "Esquerda", 0.53, 10, 60, 4, arial(9))}};
        d.detail = {"Detail", 150, false,
            {shape("box", 0, 0, 50, 10), dataField("peso", "PESO", 0, 2, 50, 4, arial(6), Align::Right, "#,##0.000")}};
        d.pageFooter = {"PageFooter", 6.62, false,
            {label("pagina", "Página", 170, 1, 15, 3, arial(6)),
                systemVariable("numero", SystemVariable::PageNumber, 186.81, 1, 10, 3, arial(6, true))}};
        TableCursor data({"PESO"}, {{1200.5}, {3.0}});
        Report report(d);
        report.setCursor(&data);
        QTemporaryDir dir;
        const QString file = dir.filePath("r.pdf");
        report.setDeviceType("PDFFile");
        report.setTextFileName(file);
        report.print();
        QVERIFY(QFile::exists(file));

        const std::vector<Word> words = readWords(file);
        QVERIFY2(!words.empty(), "pdftotext read nothing");
        const double margin = 6.35, tolerance = 0.6;
        // Centred title: its middle is the label's middle.
        const Word *anexo = findWord(words, 1, "ANEXO");
        const Word *v = findWord(words, 1, "V");
        QVERIFY(anexo && v);
        QVERIFY(qAbs((anexo->box.left() + v->box.right()) / 2 - (margin + 32.81 + 129.91 / 2)) < tolerance);
        QVERIFY(qAbs(anexo->box.top() - (margin + 0.79)) < tolerance);
        // Left-aligned text starts at its element's left edge.
        const Word *left = findWord(words, 1, "Esquerda");
        QVERIFY(left);
        QVERIFY(qAbs(left->box.left() - (margin + 0.53)) < tolerance);
        QVERIFY(qAbs(left->box.top() - (margin + 10)) < tolerance);
        // Right-aligned value ends at its cell's right edge, formatted; the second row is on page 2.
        const Word *peso = findWord(words, 1, "1.200,500");
        QVERIFY(peso);
        QVERIFY(qAbs(peso->box.right() - (margin + 50)) < tolerance);
        QVERIFY(findWord(words, 2, "3,000"));
        QVERIFY(!findWord(words, 3, "3,000"));
        // Footer on every page, at the bottom margin, with its page number.
        const Word *number = findWord(words, 2, "2");
        QVERIFY(number);
        QVERIFY(qAbs(number->box.left() - (margin + 186.81)) < tolerance);
        QVERIFY(qAbs(number->box.top() - (297 - margin - 6.62 + 1)) < tolerance);
        QVERIFY(findWord(words, 1, "Página") && findWord(words, 2, "Página"));
    }

    // The direct writer gives the painter's text, in the painter's places, on the same pages, and
    // looks the same once rendered.
    void directWriterMatchesPainter_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("fixture") << 0;
        QTest::newRow("SIF") << 1;
        QTest::newRow("Conferência") << 2;
    }
    void directWriterMatchesPainter()
    {
        QFETCH(int, which);
        const Document doc = which == 0 ? layOut(fixtureDesign(), 40) : layOutR206(which == 1);
        if (which == 0)
            QVERIFY(std::any_of(doc.pages[0].items.begin(), doc.pages[0].items.end(),
                [](const DrawItem &i) { return i.name == "clipped" && i.clip; }));
        QTemporaryDir dir;
        const QString direct = dir.filePath("direct.pdf"), painted = dir.filePath("painted.pdf");
        QCOMPARE(writePdf(doc, direct, PdfFileOutput::Writer::Direct), PdfFileOutput::Writer::Direct);
        QCOMPARE(writePdf(doc, painted, PdfFileOutput::Writer::Painter), PdfFileOutput::Writer::Painter);

        QCOMPARE(pdfInfo(direct, "Pages"), QString::number(doc.pages.size()));
        QCOMPARE(pdfInfo(painted, "Pages"), QString::number(doc.pages.size()));
        // The painter rounds the paper to whole points.
        const QSizeF paper(doc.setup.pageWidth() * 72 / 25.4, doc.setup.pageHeight() * 72 / 25.4);
        const auto near = [&paper](const QSizeF &size, double tolerance) {
            return qAbs(size.width() - paper.width()) < tolerance && qAbs(size.height() - paper.height()) < tolerance;
        };
        QVERIFY(near(pageSize(direct), 0.01));
        QVERIFY(near(pageSize(painted), 0.5));
        QCOMPARE(pdfInfo(direct, "Title"), doc.setup.documentName);
        // Every page's operators and the embedded fonts are deflated: no operator reads in the clear.
        QFile file(direct);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(!bytes.contains("\nBT\n") && !bytes.contains(" re\n"));
        QVERIFY(bytes.count("/FlateDecode") >= qsizetype(doc.pages.size()) + 1);
        QCOMPARE(runTool("pdftotext", {"-layout", direct, "-"}), runTool("pdftotext", {"-layout", painted, "-"}));
        const std::vector<Word> expected = readWords(painted);
        QVERIFY(!expected.empty());
        const QString difference = compareWords(expected, readWords(direct), 0.25);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        // Rendered at 50 dpi, the pages differ only in anti-aliasing.
        const QImage a = render(direct, dir.filePath("direct")), b = render(painted, dir.filePath("painted"));
        QVERIFY(!a.isNull() && !b.isNull());
        QVERIFY(qAbs(a.width() - b.width()) <= 1 && qAbs(a.height() - b.height()) <= 1); // whole points
        qint64 differing = 0;
        for (int y = 0; y < qMin(a.height(), b.height()); ++y) {
            const uchar *pa = a.constScanLine(y), *pb = b.constScanLine(y);
            for (int x = 0; x < qMin(a.width(), b.width()); ++x)
                differing += qAbs(int(pa[x]) - int(pb[x])) > 96;
        }
        QVERIFY2(differing < a.width() * a.height() / 200, qPrintable(QString::number(differing)));
        if (which == 0) {
            // Nothing of the clipped value shows right of its cell (12 mm wide from 20 mm, 28 mm down).
            const double px = 50 / 25.4, m = doc.setup.marginLeft;
            for (int y = int((m + 29) * px); y < int((m + 32) * px); ++y) {
                for (int x = int((m + 33) * px); x < int((m + 60) * px); ++x)
                    QVERIFY2(a.pixelColor(x, y).value() > 200, qPrintable(QString("ink at %1, %2").arg(x).arg(y)));
            }
        }
    }

    // A character Windows-1252 cannot carry sends the whole document to the painter: nothing is lost.
    void characterOutsideTheCodePageFallsBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("in a text") << "Łódź → Ωmega"
                                   << "Report";
        QTest::newRow("in the title") << "Ação"
                                      << "Relatório Ł";
        QTest::newRow("control character") << QString("Tab\there") << "Report";
    }
    void characterOutsideTheCodePageFallsBack()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        Design d;
        d.page.documentName = title;
        d.detail = {"Detail", 10, false, {label("t", text, 0, 0, 150, 5, arial(10))}};
        const Document doc = layOut(d, 1);
        QTemporaryDir dir;
        const QString file = dir.filePath("f.pdf");
        QCOMPARE(writePdf(doc, file, PdfFileOutput::Writer::Direct), PdfFileOutput::Writer::Painter);
        QCOMPARE(runTool("pdftotext", {file, "-"}).trimmed(), QString(text).replace('\t', ' ').simplified());
        QCOMPARE(pdfInfo(file, "Title"), title);
    }

    // Characters the design font lacks are drawn with an installed font that has them; those no
    // font has become the missing-glyph mark and are named in a warning: nothing vanishes unsaid.
    void charactersTheFontLacks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("warned"); // the code points named, empty for no warning
        QTest::newRow("CJK product name") << "Picanha 牛肉 和牛" << "Picanha 牛肉 和牛" << "";
        QTest::newRow("a character no font has") << "Lote \U0010FFFD fim" << "Lote \uFFFD fim" << "U+10FFFD";
        // Emoji: drawn where an installed font has them (fontconfig, asked here on its own), marked else.
        const bool emojiFont = !runTool("fc-list", {":charset=1f402:scalable=true:color=false", "file"}).trimmed().isEmpty();
        QTest::newRow("emoji") << "Boi \U0001F402" << (emojiFont ? "Boi \U0001F402" : "Boi \uFFFD")
                               << (emojiFont ? "" : "U+1F402");
    }
    void charactersTheFontLacks()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, warned);
        QVERIFY2(!runTool("fc-list", {":charset=725b", "file"}).trimmed().isEmpty(),
            "no CJK font installed (scripts/setup installs fonts-wqy-microhei)");
        Design d;
        d.detail = {"Detail", 10, false, {label("t", text, 0, 0, 150, 5, arial(10))}};
        const Document doc = layOut(d, 1);
        QTemporaryDir dir;
        const QString file = dir.filePath("f.pdf");
        PdfFileOutput out(file);
        out.write(doc);
        QCOMPARE(runTool("pdftotext", {file, "-"}).trimmed(), shown);
        if (warned.isEmpty()) {
            QCOMPARE(out.warnings(), QStringList());
        } else {
            QCOMPARE(out.warnings().size(), 1);
            QVERIFY2(out.warnings().first().contains(warned), qPrintable(out.warnings().first()));
        }
    }

    // A target that cannot be written fails loudly and leaves nothing behind, for either writer.
    void unwritableTargetLeavesNothing_data()
    {
        QTest::addColumn<QString>("target"); // inside the test's folder
        QTest::addColumn<int>("writer");
        QTest::newRow("missing folder, direct") << "missing/r.pdf" << int(PdfFileOutput::Writer::Direct);
        QTest::newRow("missing folder, painter") << "missing/r.pdf" << int(PdfFileOutput::Writer::Painter);
        QTest::newRow("a folder, direct") << "folder" << int(PdfFileOutput::Writer::Direct);
        QTest::newRow("a folder, painter") << "folder" << int(PdfFileOutput::Writer::Painter);
    }
    void unwritableTargetLeavesNothing()
    {
        QFETCH(QString, target);
        QFETCH(int, writer);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        const Document doc = layOut(fixtureDesign(), 3);
        PdfFileOutput out(dir.filePath(target), PdfFileOutput::Writer(writer));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, out.write(doc));
        const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QCOMPARE(entries, QStringList{"folder"});
        QVERIFY(QDir(dir.filePath("folder")).isEmpty());
    }
};

QTEST_MAIN(TestReportPdf)
#include "tst_report_pdf.moc"
