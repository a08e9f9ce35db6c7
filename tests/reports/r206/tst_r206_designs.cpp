// The two R206 designs laid out over the main query's rows (shipments.sql): headings, values and
// their formats, product headings, totals, footnotes, footers, by text and place.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/format/FormatSettings.h"
#include "platform/report/Cursor.h"
#include "platform/report/QueryCursor.h"
#include "platform/report/Report.h"
#include "reports/r206/R206Designs.h"
#include "reports/r206/R206Queries.h"
#include "support/TestDatabase.h"

#include <QTest>

using namespace report;

namespace {

// Page margin in millimetres. Every expected position below is this margin plus an offset inside
// the printable area.
constexpr double margin = 6.35;

// Finds the n-th item of that name, counting from 0, or null if the page has fewer. The counter
// drops only on a matching name, because the second half of the condition is skipped otherwise.
// The pointer leads into the page and is valid only as long as the page is.
const DrawItem *find(const Page &page, const QString &name, int occurrence = 0)
{
    for (const DrawItem &item : page.items) {
        if (item.name == name && occurrence-- == 0)
            return &item;
    }
    return nullptr;
}

// Gives one text per item, in page and drawing order. Wrapped lines are joined with a space, so a
// caller need not know where the text broke.
QStringList texts(const Document &doc, const QString &name)
{
    QStringList out;
    for (const Page &page : doc.pages) {
        for (const DrawItem &item : page.items) {
            if (item.name == name)
                out << item.lines.join(' ');
        }
    }
    return out;
}

// The values of one detail row, left to right, as printed.
QStringList detailRow(const Page &page, int row)
{
    // The row counts detail rows over the whole page, starting at 0 and running on across
    // products, and it must exist there. With two rows in the first product, row 2 is the first
    // row of the second.
    QStringList cells;
    for (int c = 1; c <= 12; ++c)
        cells << find(page, QString("ppDBText%1").arg(c), row)->lines.join(' ');
    return cells;
}

// Names come in the order the bands were placed, which is also the order of the indexes used on
// page.bands in the tests.
QStringList bandNames(const Page &page)
{
    QStringList names;
    for (const PlacedBand &b : page.bands)
        names << b.name;
    return names;
}

} // namespace

// The main query is opened once and shared by the tests. Most of them build a design, pass it to
// print for a laid-out document, then look up items by name and compare text, font and place.
class TestR206Designs : public QObject
{
    Q_OBJECT
    db::Database m_database;
    // Declared after the database it points to, so it is destroyed first.
    db::Query m_main;

    // Connects the rows, numbers the product headings and lays the report out. The two designs
    // name their product label differently, so the report's own name selects it. The cursor is
    // local and the report holds only its address: the layout must finish in here, and a report
    // needs a new cursor before it is laid out again.
    Document print(Report &report)
    {
        QueryCursor rows(m_main);
        report.setCursor(&rows);
        r206::numberProductHeadings(
            report, report.objectName() == "RB_Relatorio" ? "ppLabelProduto" : "ppLabelProduto2");
        return report.layout();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Fixes the separators and date order, so that expected texts such as 22,500 and
        // 01/03/2024 do not depend on the machine.
        format::current() = format::FormatSettings{};
        erp::installDevelopmentDatabase();
        m_database.setDatabaseName("Data_Base");
        erp::TestDatabaseOptions options;
        options.fixtures << erp::readFixture(R206_FIXTURE);
        erp::openTestDatabase(m_database, options);
        m_main.setDatabase(&m_database);
        m_main.sql() = r206::relatorioEmbarqueSql();
        r206::openRelatorioEmbarque(m_main, 1, 10);
        // The six rows are the 2, 3 and 1 detail bands of the three products that bandsInOrder
        // expects. A change to the fixture's rows shifts band indexes and totals in the tests
        // below.
        QCOMPARE(m_main.recordCount(), 6);
    }

    void pageSetup()
    {
        // Both designs share one page setup. The column width is the paper less both margins:
        // 210.08 − 2 × 6.35 = 197.38.
        for (const Design &d : {r206::relatorioDesign(), r206::conferenciaDesign()}) {
            QCOMPARE(d.page.paperWidth, 210.08);
            QCOMPARE(d.page.paperHeight, 297.13);
            QCOMPARE(d.page.columnWidth(), 197.38);
            QCOMPARE(d.page.documentName, QString("Report"));
            QCOMPARE(d.groups.size(), 2u);
            // The order matters: the shipment is the outer group and the product the inner one, so
            // product headings and footers repeat within a shipment.
            QCOMPARE(d.groups[0].breakColumn, QString("SEQUENCIAL_ROMANEIO"));
            QCOMPARE(d.groups[1].breakColumn, QString("CODIGO_PRODUTO"));
        }
    }

    // One shipment, three products: headings once, a numbered product heading per product, the totals,
    // the summary, the footer; band tops follow the designed heights.
    void bandsInOrder_data()
    {
        // Heights are the designed ones, in millimetres. The Conferência summary has height 0 but
        // is still placed, so both designs give the same number of bands.
        QTest::addColumn<bool>("sif");
        QTest::addColumn<double>("headerHeight");
        QTest::addColumn<double>("summaryHeight");
        QTest::addColumn<QString>("product"); // the product heading band's name
        QTest::newRow("SIF") << true << 41.54 << 30.43 << "ppGroupHeaderBand2";
        QTest::newRow("Conferência") << false << 20.11 << 0.0 << "ppGroupHeaderBand4";
    }
    void bandsInOrder()
    {
        QFETCH(bool, sif);
        QFETCH(double, headerHeight);
        QFETCH(double, summaryHeight);
        QFETCH(QString, product);
        // Created without a parent, so the test owns the report and frees it through the pointer.
        std::unique_ptr<Report> report(sif ? r206::createRelatorio(nullptr) : r206::createConferencia(nullptr));
        const Document doc = print(*report);
        QCOMPARE(doc.pages.size(), 1u);
        const Page &page = doc.pages[0];
        // Seventeen bands, counted from 0: the first detail is 3, the shipment footer 14, the
        // summary 15 and the page footer 16. The checks below and in totalsAndFooters rely on
        // these positions.
        QCOMPARE(bandNames(page),
            QStringList({"ppHeaderBand1", "ppGroupHeaderBand1", product, "ppDetailBand1", "ppDetailBand1",
                "ppGroupFooterBand2", product, "ppDetailBand1", "ppDetailBand1", "ppDetailBand1",
                "ppGroupFooterBand2", product, "ppDetailBand1", "ppGroupFooterBand2", "ppGroupFooterBand1",
                "ppSummaryBand1", "ppFooterBand1"}));
        // For SIF this is 6.35 + 41.54 = 47.89, directly under the page header.
        QCOMPARE(page.bands[1].top, margin + headerHeight);
        // The first detail comes after the column headings, 7.94 high, and the product heading,
        // 7.14 high. For SIF that is 47.89 + 15.08 = 62.97.
        QCOMPARE(page.bands[3].top, margin + headerHeight + 7.94 + 7.14);
        // The SIF summary may grow beyond its designed height to hold its notes. The other design
        // must keep exactly its own, within rounding.
        QVERIFY(qAbs(page.bands[15].height - summaryHeight) < 1e-9 || (sif && page.bands[15].height > summaryHeight));
        // The footer is placed from the bottom of the paper and not after the last band: 297.13 −
        // 6.35 − 6.62 = 284.16.
        QCOMPARE(page.bands.back().top, 297.13 - margin - 6.62);
        const QString labelName = sif ? "ppLabelProduto" : "ppLabelProduto2";
        QCOMPARE(texts(doc, labelName), QStringList({"Produto 1: Picanha", "Produto 2: Costela", "Produto 3: Fígado"}));
        QCOMPARE(find(page, labelName)->rect.left(), margin + 2.10);
        QCOMPARE(find(page, labelName)->font, arial(6));
        const DrawItem *grey = find(page, "ppShapeProduto");
        QCOMPARE(grey->fill, QColor(212, 212, 212));
        QCOMPARE(grey->rect.width(), 197.30);
    }

    void headings_data()
    {
        // The designs share one grid of twelve columns but put different headings on it, starting
        // to differ at the fifth.
        QTest::addColumn<bool>("sif");
        QTest::addColumn<QStringList>("headings");
        QTest::newRow("SIF") << true
                             << QStringList{"Estabelecimento Produtor", "Lote", "Data de Abate",
                                    "Código Rastreabilidade", "Data de Desossa", "Data Produção", "Data Congelamento",
                                    "Data Validade", "Nº Peças", "Nº Volumes", "Peso Bruto (Kg)", "Peso Líquido (Kg)"};
        QTest::newRow("Conferência") << false
                                     << QStringList{"Estabelecimento Produtor", "Lote", "Data de Abate",
                                            "Código Rastreabilidade", "Data de Produção", "Data de Validade",
                                            "ID. Ordem Recebimento", "ID. Rastreio", "Nº Peças", "Nº Volumes",
                                            "Peso Bruto (Kg)", "Peso Líquido (Kg)"};
    }
    // Headings wrap inside their framed cells, bold 6; the cells sit on the column grid.
    void headings()
    {
        QFETCH(bool, sif);
        QFETCH(QStringList, headings);
        std::unique_ptr<Report> report(sif ? r206::createRelatorio(nullptr) : r206::createConferencia(nullptr));
        // The page is copied because the document returned by print is gone at the end of this
        // statement.
        const Page page = print(*report).pages.at(0);
        const double top = page.bands[1].top;
        // Left edges and widths in millimetres from the margin. The first ten cells each reach
        // about 0.25 into the next, so their frames overlap: the first ends at 20.90 and the
        // second starts at 20.67. The last ends at 178.60 + 18.78 = 197.38, the full column width.
        const double from[] = {0.00, 20.67, 34.94, 51.35, 75.71, 91.57, 106.91, 125.97, 139.19, 151.36, 164.06, 178.60};
        const double width[] = {20.90, 14.54, 16.66, 24.61, 16.13, 15.60, 19.31, 13.48, 12.42, 12.95, 14.54, 18.78};
        for (int c = 0; c < 12; ++c) {
            const DrawItem *heading = find(page, QString("ppLabelTitulo%1").arg(c + 1));
            QCOMPARE(heading->lines.join(' '), headings[c]);
            QVERIFY(heading->lines.size() <= 2);
            QVERIFY(!heading->clip);
            QCOMPARE(heading->font, arial(6, true));
            QCOMPARE(heading->alignment, Align::Center);
            QCOMPARE(
                find(page, QString("ppShapeTitulo%1").arg(c + 1))->rect, QRectF(margin + from[c], top, width[c], 7.94));
            // Detail cells start where their heading cells do, so a column moved in one band has
            // to be moved in the other.
            QCOMPARE(find(page, QString("ppShapeDetalhe%1").arg(c + 1))->rect.left(), margin + from[c]);
        }
        QVERIFY(find(page, "ppLabelTitulo1")->lines.size() == 2); // "Estabelecimento Produtor" wraps
        // Footnote markers: SIF only, Arial 5, near the right edge of their cells.
        const QStringList markers = texts({report->design().page, {}, {page}}, "ppLabelNota1")
            + texts({report->design().page, {}, {page}}, "ppLabelNota7")
            + texts({report->design().page, {}, {page}}, "ppLabelNota10");
        QCOMPARE(markers, sif ? QStringList({"(1)", "(6)", "(8)"}) : QStringList());
        if (sif) {
            // The marker in the seventh cell stands for the others. That cell ends at 106.91 +
            // 19.31 = 126.22 from the margin, and the marker must end within the last millimetre
            // before it.
            const DrawItem *m = find(page, "ppLabelNota7");
            QCOMPARE(m->font, arial(5));
            QVERIFY(m->rect.right() <= margin + 106.91 + 19.31 && m->rect.right() > margin + 106.91 + 19.31 - 1);
            // The small tolerance absorbs rounding in the subtraction, so a marker exactly on the
            // limit still passes.
            QVERIFY(m->rect.top() - top >= 0.8 - 1e-9 && m->rect.bottom() - top <= 4.0 + 1e-9);
        }
    }

    void detailValues_data()
    {
        // The row is an index for detailRow. Row 2 is the first one of the second product, whose
        // lot is untraced and must print empty identifiers instead of zeros.
        QTest::addColumn<bool>("sif");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("SIF, traced lot") << true << 0
                                         << QStringList{"1234", "01/03/2024", "01/03/2024",
                                                "SIF 4444 - 01 - 01/03/2024", "10/03/2024", "01/03/2024", "13/03/2024",
                                                "31/03/2024", "NA", "2", "22,500", "20,500"};
        QTest::newRow("Conferência, traced lot")
            << false << 0
            << QStringList{"1234", "01/03/2024", "01/03/2024", "SIF 4444 - 01 - 01/03/2024", "01/03/2024", "31/03/2024",
                   "900", "80", "NA", "2", "22,500", "20,500"};
        QTest::newRow("Conferência, untraced lot: empty identifiers")
            << false << 2
            << QStringList{"1234", "27/02/2024", "27/02/2024", "SIF 5555 - 01 - 27/02/2024", "26/02/2024", "20/06/2024",
                   "", "", "NA", "1", "8,000", "7,000"};
    }
    void detailValues()
    {
        QFETCH(bool, sif);
        QFETCH(int, row);
        QFETCH(QStringList, values);
        std::unique_ptr<Report> report(sif ? r206::createRelatorio(nullptr) : r206::createConferencia(nullptr));
        const Page page = print(*report).pages.at(0);
        QCOMPARE(detailRow(page, row), values);
        // The traceability code is wider than its cell: it wraps and its row grows.
        QCOMPARE(find(page, "ppDBText4", row)->lines.size(), 2);
        for (int c = 1; c <= 12; ++c) {
            const DrawItem *v = find(page, QString("ppDBText%1").arg(c), row);
            // SIF prints every value in bold. Conferência does so only in columns 7 and 8, the two
            // identifiers.
            QCOMPARE(v->font.bold, sif || c == 7 || c == 8);
            QCOMPARE(v->font.points, 6.0);
            QCOMPARE(v->alignment, Align::Center);
        }
        // Every cell of a row is as tall as the row, which grows when a value wraps.
        const DrawItem *firstCell = find(page, "ppShapeDetalhe1", row);
        // 5.82 is the least height of a row, and a wrapped value makes it taller. The checks below
        // compare each cell with the first one, so no exact grown height is fixed here.
        QVERIFY(firstCell->rect.height() >= 5.82 - 1e-9);
        for (int c = 1; c <= 12; ++c) {
            const DrawItem *cell = find(page, QString("ppShapeDetalhe%1").arg(c), row);
            QCOMPARE(cell->rect.height(), firstCell->rect.height());
            QVERIFY(find(page, QString("ppDBText%1").arg(c), row)->rect.bottom() <= cell->rect.bottom());
            QVERIFY(!find(page, QString("ppDBText%1").arg(c), row)->clip);
        }
        // The dash is a fixed label repeated on each detail row. At 47.00 it falls inside the
        // third column, which runs from 34.94 to 51.60.
        const DrawItem *dash = find(page, "ppLabelTraco", row);
        QCOMPARE(dash->lines, QStringList{"-"});
        QCOMPARE(dash->rect.left(), margin + 47.00);
        QCOMPARE(dash->font, arial(6));
    }

    // A date with a time of day prints its day only where the column has no format.
    void dateWithTimeWithoutFormat()
    {
        // The report is laid out directly from a small table, without the database or the heading
        // numbering. The table has only the two group columns and two date columns, and the other
        // fields of the design have no column to read.
        Report report(r206::conferenciaDesign());
        TableCursor rows({"SEQUENCIAL_ROMANEIO", "CODIGO_PRODUTO", "DATA_PRODUCAO", "LOTE"},
            {{10, 501, QDateTime(QDate(2024, 3, 5), QTime(14, 30)), QDateTime(QDate(2024, 3, 4), QTime(0, 0))}});
        report.setCursor(&rows);
        const Page page = report.layout().pages.at(0);
        // The stored value is 14:30 on that day, and the time must not be printed.
        QCOMPARE(find(page, "ppDBText5")->lines, QStringList{"05/03/2024"});
        QCOMPARE(find(page, "ppDBText2")->lines, QStringList{"04/03/2024"});
    }

    void totalsAndFooters_data()
    {
        QTest::addColumn<bool>("sif");
        QTest::addColumn<QString>("footer");
        QTest::newRow("SIF") << true
                             << "Responsável pelas informações prestadas: RT/CQ responsável pela emissão da DCPOA";
        QTest::newRow("Conferência") << false << "Valtrena SOFTWARE";
    }
    void totalsAndFooters()
    {
        QFETCH(bool, sif);
        QFETCH(QString, footer);
        std::unique_ptr<Report> report(sif ? r206::createRelatorio(nullptr) : r206::createConferencia(nullptr));
        const Page page = print(*report).pages.at(0);
        QCOMPARE(find(page, "ppLabelTotal")->lines, QStringList{"Total"});
        QCOMPARE(find(page, "ppLabelTotal")->rect.right(), margin + 15.88);
        // Totals cover the whole shipment, not the last product, and keep the format of their
        // column: a plain count for volumes and three decimals for weights.
        QCOMPARE(find(page, "ppDBCalcVolumes")->lines, QStringList{"7"});
        QCOMPARE(find(page, "ppDBCalcPesoBruto")->lines, QStringList{"68,000"});
        QCOMPARE(find(page, "ppDBCalcPeso")->lines, QStringList{"61,750"});
        // Band 14 is the shipment footer only for this fixture's rows, since each detail row or
        // product placed before it shifts the index.
        const double footerTop = page.bands[14].top;
        QCOMPARE(find(page, "ppShapeTotal")->rect, QRectF(margin, footerTop + 2.92, 197.30, 5.01));
        QCOMPARE(find(page, "ppLabelRodape")->lines, QStringList{footer});
        QCOMPARE(find(page, "ppLabelRodape")->font, arial(5));
        QCOMPARE(find(page, "ppLabelRodape")->rect.left(), margin + 1.59);
        QCOMPARE(find(page, "ppLabelPagina")->lines, QStringList{"Página"});
        QCOMPARE(find(page, "ppLabelPagina")->rect.left(), margin + 186.81);
        QCOMPARE(find(page, "ppSystemVariablePagina")->lines, QStringList{"1"});
        QVERIFY(find(page, "ppSystemVariablePagina")->font.bold);
        // The page number stands to the right of its label without touching it. Its exact place is
        // not fixed here.
        QVERIFY(find(page, "ppSystemVariablePagina")->rect.left() > find(page, "ppLabelPagina")->rect.right());
    }

    void sifHeaderAndSummary()
    {
        std::unique_ptr<Report> report(r206::createRelatorio(nullptr));
        // Both texts are set before print, because the layout takes them as they are at that
        // moment.
        report->setText("ppLabelRstrebilidade", "RELATÓRIO DE RASTREABILIDADE nº" + QString() + ", emitido em ");
        report->setText(
            "ppLabelCertificado", "1. Relacionado ao Relatório de Carga para Embasamento de Certificação: 77");
        const Page page = print(*report).pages.at(0);
        const struct
        {
            const char *name;
            const char *text;
            // Distances from the margins, in millimetres, followed by the font size in points.
            double left, top;
            double points;
        } labels[] = {{"ppLabel1", "ANEXO V", 32.81, 0.79, 12},
            {"ppLabelRstrebilidade", "RELATÓRIO DE RASTREABILIDADE nº, emitido em ", 2.38, 7.68, 12},
            {"ppLabel7", "CÁRNEOS", 2.38, 15.89, 12},
            {"ppLabelCertificado", "1. Relacionado ao Relatório de Carga para Embasamento de Certificação: 77", 0.53,
                29.37, 9},
            {"ppLabel12", "IDENTIFICAÇÃO DOS  PRODUTOS", 5.55, 37.84, 7}};
        for (const auto &l : labels) {
            const DrawItem *item = find(page, l.name);
            // Stops with the label's name if the item is missing, before the pointer is used
            // below.
            QVERIFY2(item, l.name);
            QCOMPARE(item->lines, QStringList{QString(l.text)});
            QCOMPARE(item->rect.topLeft(), QPointF(margin + l.left, margin + l.top));
            QCOMPARE(item->font.points, l.points);
            QVERIFY2(!item->clip, l.name);
        }
        QCOMPARE(find(page, "ppLabelCertificado")->font.bold, false);
        // The certificate label is as wide as its text.
        QVERIFY(find(page, "ppLabelCertificado")->rect.width() > 100);
        const DrawItem *notes = find(page, "ppMemoNotas");
        QCOMPARE(notes->rect.width(), 195.79);
        // Where the notes break depends on the memo's width, so the lines are joined before
        // searching. The double spaces in the expected text belong to the notes and must survive
        // the wrapping.
        const QString all = notes->lines.join(' ');
        QVERIFY(all.startsWith("(1) Informar o número de registro do estabelecimento produtor. (2) O lote"));
        QVERIFY(all.contains("N°  Peças: informar  o número  de  peças"));
        QVERIFY(all.endsWith("(8) N° Volume: informar o número de caixas, sacos ou outro, relativo ao carregamento"));
        // In the source text each of the eight notes is one line.
        QCOMPARE(r206::sifFootnotes().split('\n').size(), 8);
    }

    // The SIF summary is the only band of a design given no rows; nothing crashes, one page.
    void emptyResult()
    {
        std::unique_ptr<Report> report(r206::createRelatorio(nullptr));
        // No rows at all, and only the shipment's group column is declared.
        TableCursor none({"SEQUENCIAL_ROMANEIO"}, {});
        report->setCursor(&none);
        const Document doc = report->layout();
        QCOMPARE(doc.pages.size(), 1u);
        // Without rows no group opens, so the column headings, product headings, details and group
        // footers are all absent. The page header, summary and page footer do not depend on rows
        // and are still placed.
        QCOMPARE(bandNames(doc.pages[0]), QStringList({"ppHeaderBand1", "ppSummaryBand1", "ppFooterBand1"}));
    }
};

QTEST_MAIN(TestR206Designs)
#include "tst_r206_designs.moc"
