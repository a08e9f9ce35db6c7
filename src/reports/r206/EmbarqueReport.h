#pragma once

// The production of the R206 report, shared by the window and the command-line tool: the main query,
// the two designs, the product numbering, the captions typed by the user.

#include "platform/report/DocumentInfo.h"

#include <QObject>
#include <QVariant>
#include <memory>

namespace db {
class Query;
}
namespace report {
class Report;
class QueryCursor;
} // namespace report

namespace r206 {

inline constexpr char kNoDataMessage[] = "Não há dados para a Impressão do Relatório! ";

enum class PrintModel { Sif, Conferencia };

// What a print takes from the window's inputs.
struct PrintRequest
{
    PrintModel model = PrintModel::Sif;
    QVariant empresa; // the company code; null when no company is chosen
    double romaneio = 0;
    QString rastreabilidade; // the report number
    QString dataEmissao;     // the issue date as the box shows it
    QString certificado;
};

// The SIF title: "RELATÓRIO DE RASTREABILIDADE nº" + number + ", emitido em " + issue date.
QString titleCaption(const QString &rastreabilidade, const QString &dataEmissao);
// "1. Relacionado ao Relatório de Carga para Embasamento de Certificação: " + certificate.
QString certificateCaption(const QString &certificado);

// What a PDF of the report says about itself: its title (the annex's number and the shipment), the
// window as subject, the company (`empresaColumn`, the main query's "(code) name") as author.
report::DocumentInfo documentInfo(const PrintRequest &request, const QString &empresaColumn);

// Owns Q_RelatorioEmbarque (on "Data_Base"), RB_Relatorio and rb_conferencia, both reading the query.
class EmbarqueReport : public QObject
{
    Q_OBJECT
public:
    explicit EmbarqueReport(QObject *parent = nullptr);
    ~EmbarqueReport() override;

    db::Query *Q_RelatorioEmbarque;
    report::Report *RB_Relatorio;
    report::Report *rb_conferencia;
    // The running product number of the headings being printed.
    qint32 vContadorProduto = 0;

    // Chooses the design by model, runs the main query again for the company and shipment (both bound
    // as floats), and sets the two captions of the SIF design whichever model is chosen. Returns the
    // chosen design; empty() tells whether the query found anything. Database errors travel on, the
    // query then closed.
    report::Report *prepare(const PrintRequest &request);
    bool empty() const;

public Q_SLOTS:
    void Q_RelatorioEmbarqueAfterOpen();
    void RB_RelatorioBeforePrint();
    void rb_conferenciaBeforePrint();
    void ppGroupHeaderBand2BeforePrint();
    void ppGroupHeaderBand4BeforePrint();

private:
    void numberHeading(report::Report &design, const QString &labelName);

    std::unique_ptr<report::QueryCursor> m_rows;
};

} // namespace r206
