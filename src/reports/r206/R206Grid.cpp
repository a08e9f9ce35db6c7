#include "R206Grid.h"

using namespace report;

namespace r206 {

namespace {

// Room between a cell's frame and its text.
constexpr double inset = 0.3;
QString weightFormat()
{
    return QStringLiteral("#,##0.000");
}

Element frame(const QString &name, double left, double top, double width, double height)
{
    Element e = shape(name, left, top, width, height);
    e.stretchWithBand = true;
    return e;
}

Element centredText(const QString &name, const QString &column, const GridColumn &c, double top, double height,
    const Font &font, const QString &format = {})
{
    return dataField(name, column, c.from + inset, top, c.width - 2 * inset, height, font, Align::Center, format);
}

} // namespace

const std::array<GridColumn, 12> &gridColumns()
{
    static const std::array<GridColumn, 12> columns{
        {{0.00, 20.90}, {20.67, 14.54}, {34.94, 16.66}, {51.35, 24.61}, {75.71, 16.13}, {91.57, 15.60}, {106.91, 19.31},
            {125.97, 13.48}, {139.19, 12.42}, {151.36, 12.95}, {164.06, 14.54}, {178.60, 18.78}}};
    return columns;
}

Band headingsBand(const QStringList &headings, const QList<int> &markedColumns)
{
    Band band{QStringLiteral("ppGroupHeaderBand1"), headingsHeight, false, {}};
    band.elements.push_back(frame(QStringLiteral("ppShapeTitulos"), 0, 0, gridWidth, headingsHeight));
    for (std::size_t i = 0; i < gridColumns().size(); ++i) {
        const GridColumn &c = gridColumns()[i];
        const QString n = QString::number(i + 1);
        band.elements.push_back(frame(QStringLiteral("ppShapeTitulo") + n, c.from, 0, c.width, headingsHeight));
        // A footnote marker takes the cell's top right corner; the heading wraps beside it.
        const double marker = markedColumns.contains(int(i) + 1) ? footnoteMarkerWidth : 0;
        Element heading = label(QStringLiteral("ppLabelTitulo") + n, headings.value(qsizetype(i)), c.from + inset, 1.2,
            c.width - 2 * inset - marker, 5.6, arial(6, true), Align::Center);
        heading.wordWrap = true;
        band.elements.push_back(heading);
    }
    return band;
}

Band detailBand(const std::array<GridValue, 12> &values)
{
    Band band{QStringLiteral("ppDetailBand1"), detailHeight, true, {}};
    band.elements.push_back(frame(QStringLiteral("ppShapeDetalhe"), 0, 0, gridWidth, detailHeight));
    for (std::size_t i = 0; i < values.size(); ++i) {
        const GridColumn &c = gridColumns()[i];
        const QString n = QString::number(i + 1);
        band.elements.push_back(frame(QStringLiteral("ppShapeDetalhe") + n, c.from, 0, c.width, detailHeight));
        // A value wider than its cell goes on below, and the row grows with it: nothing is lost.
        Element value = centredText(QStringLiteral("ppDBText") + n, values[i].column, c, 1.6, 2.6,
            arial(6, values[i].bold), values[i].displayFormat);
        value.wordWrap = true;
        value.stretch = true;
        band.elements.push_back(value);
    }
    band.elements.push_back(label(QStringLiteral("ppLabelTraco"), QStringLiteral("-"), 47.00, 1.6, 1.5, 2.6, arial(6)));
    return band;
}

Band productBand(const QString &bandName, const QString &labelName)
{
    Band band{bandName, productHeight, false, {}};
    band.elements.push_back(shape(QStringLiteral("ppShapeProduto"), 0, 1.06, gridWidth, 5.02, QColor(212, 212, 212)));
    band.elements.push_back(label(labelName, QString(), 2.10, 2.25, 191.03, 2.6, arial(6)));
    return band;
}

Band totalsBand()
{
    Band band{QStringLiteral("ppGroupFooterBand1"), totalsHeight, false, {}};
    const auto &cols = gridColumns();
    constexpr double top = 2.92, height = 5.01, textTop = top + 1.2;
    band.elements.push_back(shape(QStringLiteral("ppShapeTotal"), 0, top, gridWidth, height));
    band.elements.push_back(shape(QStringLiteral("ppShapeTotal10"), cols[9].from, top, cols[9].width, height));
    band.elements.push_back(shape(QStringLiteral("ppShapeTotal11"), cols[10].from, top, cols[10].width, height));
    band.elements.push_back(label(QStringLiteral("ppLabelTotal"), QStringLiteral("Total"), 0.5, textTop, 15.38, 2.6,
        arial(6, true), Align::Right));
    const struct
    {
        const char *name;
        const char *column;
        int col;
        bool weight;
    } sums[] = {{"ppDBCalcVolumes", "QUANTIDADE_CAIXA", 9, false}, {"ppDBCalcPesoBruto", "PESO_BRUTO", 10, true},
        {"ppDBCalcPeso", "PESO", 11, true}};
    for (const auto &s : sums) {
        const GridColumn &c = cols[std::size_t(s.col)];
        band.elements.push_back(calc(QLatin1String(s.name), CalcKind::Sum, QLatin1String(s.column), 0, c.from + inset,
            textTop, c.width - 2 * inset, 2.6, arial(6), Align::Center, s.weight ? weightFormat() : QString()));
    }
    return band;
}

Band pageFooterBand(const QString &leftText)
{
    Band band{QStringLiteral("ppFooterBand1"), pageFooterHeight, false, {}};
    Element pagina = label(QStringLiteral("ppLabelPagina"), QStringLiteral("Página"), 186.81, 2.0, 7.0, 2.6, arial(6));
    pagina.autoSize = true;
    band.elements.push_back(pagina);
    band.elements.push_back(systemVariable(
        QStringLiteral("ppSystemVariablePagina"), SystemVariable::PageNumber, 194.10, 2.0, 5.0, 2.6, arial(6, true)));
    Element left = label(QStringLiteral("ppLabelRodape"), leftText, 1.59, 2.3, 120, 2.2, arial(5));
    left.autoSize = true;
    band.elements.push_back(left);
    return band;
}

} // namespace r206
