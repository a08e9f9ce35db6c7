#include "R206Designs.h"

#include "R206Grid.h"

#include "platform/report/Report.h"

#include <memory>

using namespace report;

namespace r206 {

namespace {

PageSetup pageSetup()
{
    PageSetup page;
    page.paperWidth = 210.08;
    page.paperHeight = 297.13;
    page.marginLeft = page.marginTop = page.marginRight = page.marginBottom = 6.35;
    page.documentName = QStringLiteral("Report");
    return page;
}

QStringList commonHeadings(const QString &col5, const QString &col6, const QString &col7, const QString &col8)
{
    return {QStringLiteral("Estabelecimento Produtor"), QStringLiteral("Lote"), QStringLiteral("Data de Abate"),
        QStringLiteral("Código Rastreabilidade"), col5, col6, col7, col8, QStringLiteral("Nº Peças"),
        QStringLiteral("Nº Volumes"), QStringLiteral("Peso Bruto (Kg)"), QStringLiteral("Peso Líquido (Kg)")};
}

std::array<GridValue, 12> values(
    const GridValue &col5, const GridValue &col6, const GridValue &col7, const GridValue &col8, bool bold)
{
    const QString date = QStringLiteral("DD/MM/YYYY");
    const QString weight = QStringLiteral("#,##0.000");
    return {{{QStringLiteral("ESTABELECIMENTO_PRODUTOR"), {}, bold}, {QStringLiteral("LOTE"), {}, bold},
        {QStringLiteral("DATA_ABATE"), date, bold}, {QStringLiteral("RASTREABILIDADE"), {}, bold}, col5, col6, col7,
        col8, {QStringLiteral("NUMERO_PECAS"), {}, bold}, {QStringLiteral("QUANTIDADE_CAIXA"), {}, bold},
        {QStringLiteral("PESO_BRUTO"), weight, bold}, {QStringLiteral("PESO"), weight, bold}}};
}

// The columns of the SIF footnotes (1) to (8), in that order.
QList<int> markedColumns()
{
    return {1, 2, 3, 4, 5, 7, 9, 10};
}

// The SIF headings carry the markers of their footnotes near the cell's right edge.
void addFootnoteMarkers(Band &headings)
{
    int number = 0;
    for (const int column : markedColumns()) {
        const GridColumn &c = gridColumns()[std::size_t(column - 1)];
        headings.elements.push_back(
            label(QStringLiteral("ppLabelNota%1").arg(column), QStringLiteral("(%1)").arg(++number),
                c.from + c.width - 0.3 - footnoteMarkerWidth, 0.8, footnoteMarkerWidth, 2.2, arial(5), Align::Right));
    }
}

Band titleLabel(Band band, const QString &name, const QString &text, double left, double top, double width,
    double points, bool bold)
{
    band.elements.push_back(label(name, text, left, top, width, points * 0.42, arial(points, bold), Align::Center));
    return band;
}

Design base(const QStringList &headings, const QList<int> &marked, const std::array<GridValue, 12> &detail,
    const QString &productBandName, const QString &productLabel, const QString &footerText)
{
    Design d;
    d.page = pageSetup();
    Group shipment{QStringLiteral("ppGroup1"), QStringLiteral("SEQUENCIAL_ROMANEIO"), headingsBand(headings, marked),
        totalsBand()};
    Group product{QStringLiteral("ppGroup2"), QStringLiteral("CODIGO_PRODUTO"),
        productBand(productBandName, productLabel), {QStringLiteral("ppGroupFooterBand2"), 0, false, {}}};
    d.groups = {shipment, product};
    d.detail = detailBand(detail);
    d.pageFooter = pageFooterBand(footerText);
    return d;
}

} // namespace

QString sifFootnotes()
{
    return QStringList{QStringLiteral("(1) Informar o número de registro do estabelecimento produtor."),
        QStringLiteral("(2) O lote definido pela empresa deve estar claramente descrito em seus PAC, como forma a "
                       "garantir a perfeita identificação nas cargas embarcadas. Quando o lote definido pela "
                       "empresa for a data de produção, essa informação deve ser repetida."),
        QStringLiteral("(3) A data de abate é obrigatória para os abatedouros frigoríficos e Unidade de "
                       "Beneficiamento de carnes para identificação de produtos em natureza.Para os demais produtos "
                       "anular com “xxx”."),
        QStringLiteral("(4) Informar o código de rastreabilidade obrigatoriamente para bovinos. Se aplicável, "
                       "informar o código para as demais espécies."),
        QStringLiteral("(5) Data Desossa: informar a data de desossa, se aplicável"),
        QStringLiteral("(6) Data de Congelamento/ Tratamento: informar data final do congelamento ou do tratamento "
                       "realizado."),
        QStringLiteral("(7) N°  Peças: informar  o número  de  peças referente  a unidade  total  produzida (A  "
                       "quantidade  de  peças  deve  ser  informada quando  da  solicitação  de  certificado  de "
                       "partes  animais (quartos/grandes cortes).  Nos casos de caixas ou sacos inserir NÃO SE "
                       "APLICA (NA))."),
        QStringLiteral("(8) N° Volume: informar o número de caixas, sacos ou outro, relativo ao carregamento")}
        .join(QLatin1Char('\n'));
}

Design relatorioDesign()
{
    const QString date = QStringLiteral("DD/MM/YYYY");
    Design d = base(commonHeadings(QStringLiteral("Data de Desossa"), QStringLiteral("Data Produção"),
                        QStringLiteral("Data Congelamento"), QStringLiteral("Data Validade")),
        markedColumns(),
        values({QStringLiteral("DATA_DESOSSA"), {}, true}, {QStringLiteral("DATA_PRODUCAO"), date, true},
            {QStringLiteral("DATA_FINAL_CONGELAMENTO"), date, true}, {QStringLiteral("DATA_VALIDADE"), date, true},
            true),
        QStringLiteral("ppGroupHeaderBand2"), QStringLiteral("ppLabelProduto"),
        QStringLiteral("Responsável pelas informações prestadas: RT/CQ responsável pela emissão da DCPOA"));
    addFootnoteMarkers(d.groups[0].header);

    Band header{QStringLiteral("ppHeaderBand1"), 41.54, true, {}};
    header = titleLabel(header, QStringLiteral("ppLabel1"), QStringLiteral("ANEXO V"), 32.81, 0.79, 129.91, 12, true);
    header = titleLabel(header, QStringLiteral("ppLabelRstrebilidade"),
        QStringLiteral("RELATÓRIO DE RASTREABILIDADE nº"), 2.38, 7.68, 190.77, 12, true);
    header = titleLabel(header, QStringLiteral("ppLabel7"), QStringLiteral("CÁRNEOS"), 2.38, 15.89, 190.77, 12, true);
    Element certificado = label(QStringLiteral("ppLabelCertificado"),
        QStringLiteral("1. Relacionado ao Relatório de Carga para Embasamento de Certificação: "), 0.53, 29.37, 100,
        3.78, arial(9));
    certificado.autoSize = true;
    header.elements.push_back(certificado);
    // Its designed width is the text's at screen resolution; printed metrics need a little more.
    Element identificacao = label(QStringLiteral("ppLabel12"), QStringLiteral("IDENTIFICAÇÃO DOS  PRODUTOS"), 5.55,
        37.84, 40.22, 2.94, arial(7, true));
    identificacao.autoSize = true;
    header.elements.push_back(identificacao);
    d.pageHeader = header;

    d.summary = {QStringLiteral("ppSummaryBand1"), 30.43, true,
        {memo(QStringLiteral("ppMemoNotas"), sifFootnotes(), 0.79, 0.53, 195.79, 29.37, arial(6))}};
    return d;
}

Design conferenciaDesign()
{
    Design d = base(commonHeadings(QStringLiteral("Data de Produção"), QStringLiteral("Data de Validade"),
                        QStringLiteral("ID. Ordem Recebimento"), QStringLiteral("ID. Rastreio")),
        {},
        values({QStringLiteral("DATA_PRODUCAO"), {}, false},
            {QStringLiteral("DATA_VALIDADE"), QStringLiteral("DD/MM/YYYY"), false},
            {QStringLiteral("ID_ORDEM_RECEBIMENTO"), {}, true}, {QStringLiteral("ID_RASTREIO_ORIGEM"), {}, true},
            false),
        QStringLiteral("ppGroupHeaderBand4"), QStringLiteral("ppLabelProduto2"), QStringLiteral("Valtrena SOFTWARE"));
    d.pageHeader = titleLabel({QStringLiteral("ppHeaderBand1"), 20.11, true, {}}, QStringLiteral("ppLabelTitulo"),
        QStringLiteral("Conferência Rastreabilidade Origem"), 4.76, 3.44, 190.77, 12, true);
    d.summary = {QStringLiteral("ppSummaryBand1"), 0, false, {}};
    return d;
}

Report *createRelatorio(QObject *parent)
{
    auto *r = new Report(relatorioDesign(), parent);
    r->setObjectName(QStringLiteral("RB_Relatorio"));
    return r;
}

Report *createConferencia(QObject *parent)
{
    auto *r = new Report(conferenciaDesign(), parent);
    r->setObjectName(QStringLiteral("rb_conferencia"));
    return r;
}

QString productHeading(int number, const QString &description)
{
    return QStringLiteral("Produto ") + QString::number(number) + QStringLiteral(": ") + description;
}

void numberProductHeadings(Report &report, const QString &labelName)
{
    auto counter = std::make_shared<int>(0);
    report.setBeforePrint([counter](Report &) { *counter = 0; });
    // The product group's heading band, whatever the design names it.
    report.setBandBeforePrint(report.design().groups.at(1).header.name, [counter, labelName](Report &r) {
        r.setText(labelName, productHeading(++*counter, r.value(QStringLiteral("DESCRICAO_PRODUTO")).toString()));
    });
}

} // namespace r206
