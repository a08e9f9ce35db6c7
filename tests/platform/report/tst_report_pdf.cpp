// One report written as a PDF file and read back with pdftotext -bbox: pages, texts, positions.
#include "platform/format/FormatSettings.h"
#include "platform/report/Cursor.h"
#include "platform/report/Report.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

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
};

QTEST_MAIN(TestReportPdf)
#include "tst_report_pdf.moc"
