// The engine's layout by structure: band order, page breaks, repeated group headers, sums, events,
// texts and boxes with their millimetre positions, as the recording output receives them.
#include "platform/format/FormatSettings.h"
#include "platform/report/Cursor.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"

#include <QTest>

using namespace report;

namespace {

// A small paper so that a few rows fill a page: content from 10 to 85 mm (page footer from 85).
Design smallDesign()
{
    Design d;
    d.page.paperWidth = 100;
    d.page.paperHeight = 100;
    d.page.marginLeft = d.page.marginTop = d.page.marginRight = d.page.marginBottom = 10;
    d.pageHeader = {"PageHeader", 10, false, {label("title", "Título", 0, 0, 80, 5, arial(10, true), Align::Center)}};
    Group outer{"Outer", "G", {"OuterHeader", 5, false, {label("headings", "Cabeçalho", 0, 0, 80, 5, arial(6))}},
        {"OuterFooter", 5, false,
            {calc("total", CalcKind::Sum, "PESO", 0, 50, 0, 30, 5, arial(6), Align::Right, "#,##0.000")}}};
    Group inner{"Inner", "P", {"InnerHeader", 5, false, {label("product", "Produto", 0, 0, 80, 5, arial(6))}},
        {"InnerFooter", 5, false,
            {calc("subtotal", CalcKind::Sum, "PESO", 1, 50, 0, 30, 5, arial(6), Align::Right, "#,##0.000"),
                dataField("lastLot", "LOTE", 0, 0, 30, 5, arial(6))}}};
    d.groups = {outer, inner};
    Element cell = shape("cell", 0, 0, 20, 10);
    cell.stretchWithBand = true;
    d.detail = {"Detail", 10, true, {cell, dataField("lot", "LOTE", 0, 0, 20, 5, arial(6), Align::Center)}};
    d.summary = {"Summary", 5, false, {label("end", "Fim", 0, 0, 20, 5, arial(6))}};
    d.pageFooter = {"PageFooter", 5, false,
        {systemVariable("page", SystemVariable::PageNumber, 60, 0, 20, 5, arial(6, true), Align::Right)}};
    return d;
}

using Row = std::vector<QVariant>;

TableCursor rows(const std::vector<Row> &values)
{
    return TableCursor({"G", "P", "LOTE", "PESO"}, values);
}

QStringList bandNames(const Page &page)
{
    QStringList names;
    for (const PlacedBand &b : page.bands)
        names << b.name;
    return names;
}

const DrawItem *find(const Page &page, const QString &name, int occurrence = 0)
{
    for (const DrawItem &item : page.items) {
        if (item.name == name && occurrence-- == 0)
            return &item;
    }
    return nullptr;
}

QStringList textsOf(const Document &doc, const QString &name)
{
    QStringList texts;
    for (const Page &page : doc.pages) {
        for (const DrawItem &item : page.items) {
            if (item.name == name)
                texts << item.lines.join(QLatin1Char('/'));
        }
    }
    return texts;
}

Document print(Report &report)
{
    RecordingOutput screen;
    report.setScreen(&screen);
    report.print();
    return screen.documents().at(0);
}

} // namespace

class TestReportLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { format::current() = format::FormatSettings{}; } // Brazilian separators

    void groupsOpenAndCloseInOrder()
    {
        TableCursor data = rows({{1, "A", "L1", 1.0}, {1, "A", "L2", 2.0}, {1, "B", "L3", 4.0}});
        Report report(smallDesign());
        report.setCursor(&data);
        const Document doc = print(report);
        QCOMPARE(doc.pages.size(), 1u);
        QCOMPARE(bandNames(doc.pages[0]),
            QStringList({"PageHeader", "OuterHeader", "InnerHeader", "Detail", "Detail", "InnerFooter", "InnerHeader",
                "Detail", "InnerFooter", "OuterFooter", "Summary", "PageFooter"}));
    }

    // Each footer sums its own group; the outer sum goes across the inner groups; footers read the
    // last row of the group that ends, not the first row of the next.
    void sumsRestartWithTheirGroup()
    {
        TableCursor data
            = rows({{1, "A", "L1", 1.0}, {1, "A", "L2", 1200.5}, {1, "B", "L3", 4.0}, {2, "B", "L4", 0.25}});
        Report report(smallDesign());
        report.setCursor(&data);
        const Document doc = print(report);
        QCOMPARE(textsOf(doc, "subtotal"), QStringList({"1.201,500", "4,000", "0,250"}));
        QCOMPARE(textsOf(doc, "total"), QStringList({"1.205,500", "0,250"}));
        QCOMPARE(textsOf(doc, "lastLot"), QStringList({"L2", "L3", "L4"}));
    }

    // Six details fill the first page exactly; the seventh opens page 2 under the page header and
    // the repeated group headers, which keep the texts their events gave them.
    void pageBreakRepeatsGroupHeaders()
    {
        std::vector<Row> values;
        for (int i = 1; i <= 8; ++i)
            values.push_back({1, "A", QString("L%1").arg(i), 1.0});
        TableCursor data = rows(values);
        Report report(smallDesign());
        report.setCursor(&data);
        int productHeadings = 0;
        report.setBandBeforePrint("InnerHeader", [&](Report &r) {
            r.setText("product", QString("Produto %1: %2").arg(++productHeadings).arg(r.value("P").toString()));
        });
        const Document doc = print(report);
        QCOMPARE(doc.pages.size(), 2u);
        QCOMPARE(productHeadings, 1);
        QCOMPARE(bandNames(doc.pages[0]).count("Detail"), 5);
        QCOMPARE(
            bandNames(doc.pages[1]).mid(0, 4), QStringList({"PageHeader", "OuterHeader", "InnerHeader", "Detail"}));
        QCOMPARE(textsOf(doc, "product"), QStringList({"Produto 1: A", "Produto 1: A"}));
        const Page &second = doc.pages[1];
        QCOMPARE(second.bands[3].top, 30.0); // 10 margin + 10 page header + 5 + 5
        QCOMPARE(find(second, "lot")->lines, QStringList{"L6"});
        QCOMPARE(find(second, "lot")->rect, QRectF(10, 30, 20, 5));
        QCOMPARE(find(second, "cell")->rect, QRectF(10, 30, 20, 10));
        // The page footer sits on the bottom margin of every page and numbers it.
        QCOMPARE(second.bands.back().top, 85.0);
        QCOMPARE(textsOf(doc, "page"), QStringList({"1", "2"}));
        QCOMPARE(find(second, "page")->font, arial(6, true));
    }

    // The product counter starts again in each print: the report's before-print event resets it.
    void eventsRunOnEveryPrint()
    {
        TableCursor data = rows({{1, "A", "L1", 1.0}, {1, "B", "L2", 1.0}});
        Report report(smallDesign());
        report.setCursor(&data);
        int counter = 0;
        report.setBeforePrint([&](Report &) { counter = 0; });
        report.setBandBeforePrint("InnerHeader", [&](Report &r) {
            r.setText("product", QString("Produto %1: %2").arg(++counter).arg(r.value("P").toString()));
        });
        print(report);
        const Document again = print(report);
        QCOMPARE(textsOf(again, "product"), QStringList({"Produto 1: A", "Produto 2: B"}));
        QCOMPARE(report.value("P"), QVariant()); // no current row outside a print
    }

    void emptyResultPrintsOnePage()
    {
        TableCursor data = rows({});
        Report report(smallDesign());
        report.setCursor(&data);
        const Document doc = print(report);
        QCOMPARE(doc.pages.size(), 1u);
        QCOMPARE(bandNames(doc.pages[0]), QStringList({"PageHeader", "Summary", "PageFooter"}));
    }

    // Texts that do not fit their cell: wrapped and cut at the cell's bottom, or clipped at its side.
    void textOutOfItsCell_data()
    {
        QTest::addColumn<bool>("wordWrap");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("clip");
        QTest::newRow("fits") << true << "L1" << 1 << false;
        QTest::newRow("far wider, no wrap: one clipped line") << false << QString(200, 'W') << 1 << true;
        QTest::newRow("far wider, wrapped: the lines the cell shows")
            << true << QString("palavra ").repeated(40) << 2 << true;
        QTest::newRow("one unbroken word, wrapped by characters") << true << QString(60, 'W') << 2 << true;
    }
    void textOutOfItsCell()
    {
        QFETCH(bool, wordWrap);
        QFETCH(QString, value);
        QFETCH(int, lines);
        QFETCH(bool, clip);
        Design design = smallDesign();
        design.detail.elements[1].wordWrap = wordWrap;
        TableCursor data = rows({{1, "A", value, 1.0}});
        Report report(design);
        report.setCursor(&data);
        const Document doc = print(report);
        const DrawItem *cell = find(doc.pages[0], "lot");
        QCOMPARE(cell->lines.size(), lines);
        QCOMPARE(cell->clip, clip);
        QCOMPARE(cell->rect, QRectF(10, 30, 20, 5));
        QCOMPARE(doc.pages[0].bands[3].height, 10.0); // the detail keeps its height
    }

    // A memo stretches its growing band and the framed cells that follow the band; empty lines stay.
    void memoStretchesItsBand()
    {
        Design design = smallDesign();
        design.page.paperHeight = 297; // room for the whole text on the first page
        design.detail.elements.push_back(memo("descricao", "", 25, 1, 50, 4, arial(8)));
        Report report(design);
        report.setBandBeforePrint(
            "Detail", [](Report &r) { r.setText("descricao", QString("x").repeated(600) + "\n\nfim"); });
        TableCursor data = rows({{1, "A", "L1", 1.0}});
        report.setCursor(&data);
        const Document doc = print(report);
        const DrawItem *text = find(doc.pages[0], "descricao");
        QVERIFY(text->lines.size() > 4);
        QCOMPARE(text->lines.mid(text->lines.size() - 2), QStringList({"", "fim"}));
        QVERIFY(!text->clip);
        const double bottom = text->rect.bottom() - 30; // relative to the band's top
        QCOMPARE(doc.pages[0].bands[3].height, bottom);
        QCOMPARE(find(doc.pages[0], "cell")->rect.height(), bottom);
    }

    // A design without rows and only a summary still prints its summary, once, on one page.
    void summaryOnlyDesign()
    {
        Design design;
        design.summary = {"Summary", 20, true, {memo("notes", "(1) Nota.\n(2) Outra.", 0, 0, 100, 5, arial(6))}};
        Report report(design);
        const Document doc = print(report);
        QCOMPARE(doc.pages.size(), 1u);
        QCOMPARE(bandNames(doc.pages[0]), QStringList({"", "Summary", ""}));
        QCOMPARE(find(doc.pages[0], "notes")->lines, QStringList({"(1) Nota.", "(2) Outra."}));
        QCOMPARE(find(doc.pages[0], "notes")->rect.topLeft(), QPointF(6.35, 6.35));
    }

    // A label whose width follows its text keeps its left edge (right edge when right-aligned).
    void autoSizedLabels_data()
    {
        QTest::addColumn<int>("align");
        QTest::addColumn<bool>("leftFixed");
        QTest::newRow("left-aligned grows rightwards") << int(Align::Left) << true;
        QTest::newRow("right-aligned grows leftwards") << int(Align::Right) << false;
    }
    void autoSizedLabels()
    {
        QFETCH(int, align);
        QFETCH(bool, leftFixed);
        Design design;
        Element l = label("certificado", "1. Relacionado: 123", 10, 5, 30, 4, arial(9), Align(align));
        l.autoSize = true;
        design.pageHeader = {"PageHeader", 10, false, {l}};
        Report report(design);
        const Document doc = print(report);
        const DrawItem *item = find(doc.pages[0], "certificado");
        QVERIFY(item->rect.width() > 20 && item->rect.width() < 40);
        if (leftFixed)
            QCOMPARE(item->rect.left(), 6.35 + 10);
        else
            QCOMPARE(item->rect.right(), 6.35 + 40);
        QVERIFY(!item->clip);
    }
};

QTEST_MAIN(TestReportLayout)
#include "tst_report_layout.moc"
