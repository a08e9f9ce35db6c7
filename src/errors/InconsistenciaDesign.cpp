#include "InconsistenciaDesign.h"

#include "platform/report/Report.h"

using namespace report;

namespace errors {

namespace {

constexpr double lineWidth = 202.142;
constexpr double penWidth = 0.75 * 25.4 / 72; // 0.75 point

// Label and field heights follow their font, as the designer sized them.
double heightOf(double points)
{
    return points * 0.42;
}

Element fixedLine(const QString &name, double left, double top)
{
    Element e = line(name, left, top, lineWidth);
    e.penWidthMm = penWidth;
    return e;
}

Element autoLabel(const QString &name, const QString &text, double left, double top, const Font &font)
{
    Element e = label(name, text, left, top, 0, heightOf(font.points), font);
    e.autoSize = true;
    return e;
}

Font italic9()
{
    Font font = arial(9);
    font.italic = true;
    return font;
}

PageSetup pageSetup()
{
    PageSetup page;
    page.paperWidth = 210.079;
    page.paperHeight = 296.863;
    page.marginTop = 6.35;
    page.marginLeft = 6.35;
    page.marginRight = 6.35;
    page.marginBottom = 19.05;
    page.documentName = QStringLiteral("Report");
    return page;
}

Band headerBand()
{
    Band band{QStringLiteral("ppHeaderBand1"), 38.1, false, {}};
    auto &e = band.elements;
    e.push_back(label(QStringLiteral("ppLabel1"), QStringLiteral("Relação Inconsistências Contabilização"), 99.748,
        11.377, 97.102, heightOf(14), arial(14, true), Align::Right));
    e.push_back(fixedLine(QStringLiteral("ppLine1"), 0.265, 18.256));
    e.push_back(autoLabel(QStringLiteral("ppLabel2"), QStringLiteral("Empresa:"), 0.794, 20.638, italic9()));
    e.push_back(
        label(QStringLiteral("pplbEmpresa"), QStringLiteral("-"), 15.61, 20.638, 113.242, heightOf(9), italic9()));
    e.push_back(autoLabel(QStringLiteral("ppLabel3"), QStringLiteral("Período:"), 2.117, 25.4, italic9()));
    e.push_back(label(QStringLiteral("pplbPeriodo"), QStringLiteral("-"), 15.61, 25.4, 67.733, heightOf(9), italic9()));
    e.push_back(fixedLine(QStringLiteral("ppLine2"), 0, 32.808));
    const QStringList headings{QStringLiteral("Empresa"), QStringLiteral("Data"), QStringLiteral("Chave"),
        QStringLiteral("Espécie"), QStringLiteral("Documento"), QStringLiteral("Descrição")};
    const double lefts[] = {0.794, 13.229, 40.217, 49.477, 86.519, 107.95};
    for (int i = 0; i < headings.size(); ++i)
        e.push_back(
            autoLabel(QStringLiteral("ppLabelTitulo%1").arg(i + 1), headings.at(i), lefts[i], 33.338, arial(8)));
    e.push_back(fixedLine(QStringLiteral("ppLine3"), 0, 37.306));
    return band;
}

Band detailBand()
{
    constexpr double height = 3.704;
    Band band{QStringLiteral("ppDetailBand1"), height, true, {}};
    auto field = [&](const char *column, double left, double width, Align align) {
        band.elements.push_back(dataField(QStringLiteral("ppDB%1").arg(QLatin1String(column)), QLatin1String(column),
            left, 0, width, height, arial(8), align));
        return &band.elements.back();
    };
    field("CODIGO_EMPRESA", 0.529, 11.113, Align::Right);
    field("DATA", 13.229, 16.933, Align::Left);
    field("CHAVE", 30.956, 17.463, Align::Right);
    field("ESPECIE", 49.213, 35.983, Align::Left);
    field("DOCUMENTO", 86.519, 20.638, Align::Left);
    Element *description = field("DESCRICAO_ERRO", 107.95, 85.461, Align::Left);
    description->wordWrap = true;
    description->stretch = true;
    return band;
}

Band footerBand()
{
    Band band{QStringLiteral("ppFooterBand1"), 5.027, false, {}};
    auto &e = band.elements;
    const double top = 0.529;
    const double height = heightOf(9);
    e.push_back(fixedLine(QStringLiteral("ppLine4"), 0, 0));
    e.push_back(
        autoLabel(QStringLiteral("ppLabel10"), QStringLiteral("Orvel - Sistemas Corporativos - RB"), 0, top, arial(9)));
    e.push_back(autoLabel(QStringLiteral("ppLabel11"), QStringLiteral("Emissão:"), 138.377, top, arial(9)));
    e.push_back(systemVariable(
        QStringLiteral("ppSystemVariable1"), SystemVariable::CurrentDate, 153.723, top, 22, height, arial(9)));
    e.push_back(autoLabel(QStringLiteral("ppLabel12"), QStringLiteral("Pag.:"), 178.859, top, arial(9)));
    e.push_back(systemVariable(QStringLiteral("ppSystemVariable2"), SystemVariable::PageNumber, 194.998, top,
        lineWidth - 194.998, height, arial(9), Align::Right));
    return band;
}

} // namespace

Design relatorioDesign()
{
    Design d;
    d.page = pageSetup();
    d.pageHeader = headerBand();
    d.detail = detailBand();
    d.pageFooter = footerBand();
    return d;
}

Report *createRelatorio(QObject *parent)
{
    auto *relatorio = new Report(relatorioDesign(), parent);
    relatorio->setObjectName(QStringLiteral("Relatorio"));
    return relatorio;
}

} // namespace errors
