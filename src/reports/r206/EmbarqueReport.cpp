#include "EmbarqueReport.h"

#include "R206Designs.h"
#include "R206Queries.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/report/QueryCursor.h"
#include "platform/report/Report.h"
#include "session/DatabaseName.h"

#include <QRegularExpression>

namespace r206 {

QString titleCaption(const QString &rastreabilidade, const QString &dataEmissao)
{
    return QStringLiteral("RELATÓRIO DE RASTREABILIDADE nº") + rastreabilidade + QStringLiteral(", emitido em ")
        + dataEmissao;
}

QString certificateCaption(const QString &certificado)
{
    return QStringLiteral("1. Relacionado ao Relatório de Carga para Embasamento de Certificação: ") + certificado;
}

report::DocumentInfo documentInfo(const PrintRequest &request, const QString &empresaColumn)
{
    const QString shipment = QStringLiteral(" — Romaneio %1").arg(qlonglong(request.romaneio));
    report::DocumentInfo info;
    if (request.model == PrintModel::Sif) {
        info.title = QStringLiteral("Relatório de Rastreabilidade")
            + (request.rastreabilidade.isEmpty() ? QString() : QStringLiteral(" nº ") + request.rastreabilidade)
            + shipment;
        info.subject = QStringLiteral("R206 - Relatório de Embarque Rastreabilidade, modelo SIF");
    } else {
        info.title = QStringLiteral("Conferência Rastreabilidade Origem") + shipment;
        info.subject = QStringLiteral("R206 - Relatório de Embarque Rastreabilidade, modelo Conferência");
    }
    static const QRegularExpression code(QStringLiteral("^\\(\\s*\\d+\\)\\s*"));
    info.author = QString(empresaColumn).remove(code).trimmed();
    info.creator = QStringLiteral("R206 " R206_SYSTEM_VERSION);
    return info;
}

EmbarqueReport::EmbarqueReport(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("R206Report"));
    Q_RelatorioEmbarque = new db::Query(this);
    Q_RelatorioEmbarque->setObjectName(QStringLiteral("Q_RelatorioEmbarque"));
    Q_RelatorioEmbarque->setDatabaseName(session::kDatabaseName);
    Q_RelatorioEmbarque->sql() = relatorioEmbarqueSql();
    connect(Q_RelatorioEmbarque, &db::Query::opened, this, &EmbarqueReport::Q_RelatorioEmbarqueAfterOpen);

    m_rows = std::make_unique<report::QueryCursor>(*Q_RelatorioEmbarque);
    RB_Relatorio = createRelatorio(this);
    rb_conferencia = createConferencia(this);
    RB_Relatorio->setCursor(m_rows.get());
    rb_conferencia->setCursor(m_rows.get());
    RB_Relatorio->setBeforePrint([this](report::Report &) { RB_RelatorioBeforePrint(); });
    rb_conferencia->setBeforePrint([this](report::Report &) { rb_conferenciaBeforePrint(); });
    RB_Relatorio->setBandBeforePrint(
        QStringLiteral("ppGroupHeaderBand2"), [this](report::Report &) { ppGroupHeaderBand2BeforePrint(); });
    rb_conferencia->setBandBeforePrint(
        QStringLiteral("ppGroupHeaderBand4"), [this](report::Report &) { ppGroupHeaderBand4BeforePrint(); });
}

EmbarqueReport::~EmbarqueReport() = default;

report::Report *EmbarqueReport::prepare(const PrintRequest &request)
{
    report::Report *design = request.model == PrintModel::Sif ? RB_Relatorio : rb_conferencia;
    Q_RelatorioEmbarque->close();
    db::Param &empresa = Q_RelatorioEmbarque->paramByName(QStringLiteral("CODIGO_EMPRESA"));
    bool numeric = false;
    const double code = request.empresa.toDouble(&numeric);
    if (request.empresa.isNull() || !numeric)
        empresa.clear(); // no company: the query finds nothing
    else
        empresa.setAsFloat(code);
    Q_RelatorioEmbarque->paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsFloat(request.romaneio);
    Q_RelatorioEmbarque->open();
    RB_Relatorio->setText(
        QStringLiteral("ppLabelRstrebilidade"), titleCaption(request.rastreabilidade, request.dataEmissao));
    RB_Relatorio->setText(QStringLiteral("ppLabelCertificado"), certificateCaption(request.certificado));
    design->setDocumentInfo(documentInfo(
        request, empty() ? QString() : Q_RelatorioEmbarque->fieldByName(QStringLiteral("EMPRESA")).asString()));
    return design;
}

bool EmbarqueReport::empty() const
{
    return !Q_RelatorioEmbarque->active() || Q_RelatorioEmbarque->isEmpty();
}

void EmbarqueReport::Q_RelatorioEmbarqueAfterOpen()
{
    Q_RelatorioEmbarque->fieldByName(QStringLiteral("PESO")).setDisplayFormat(QStringLiteral("##,###,##0.00"));
}

void EmbarqueReport::RB_RelatorioBeforePrint()
{
    vContadorProduto = 0;
}

void EmbarqueReport::rb_conferenciaBeforePrint()
{
    vContadorProduto = 0;
}

void EmbarqueReport::ppGroupHeaderBand2BeforePrint()
{
    numberHeading(*RB_Relatorio, QStringLiteral("ppLabelProduto"));
}

void EmbarqueReport::ppGroupHeaderBand4BeforePrint()
{
    numberHeading(*rb_conferencia, QStringLiteral("ppLabelProduto2"));
}

void EmbarqueReport::numberHeading(report::Report &design, const QString &labelName)
{
    ++vContadorProduto;
    design.setText(
        labelName, productHeading(vContadorProduto, design.value(QStringLiteral("DESCRICAO_PRODUTO")).toString()));
}

} // namespace r206
