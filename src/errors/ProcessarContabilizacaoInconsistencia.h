#pragma once

#include "framework/SingleForm5.h"

#include <QString>
#include <array>
#include <exception>
#include <memory>

class QLabel;

namespace db {
class Query;
}
namespace grid {
class TDBGrid;
}
namespace report {
class QueryCursor;
class Report;
} // namespace report

namespace errors {

// One column of the inconsistencies grid: its component name, caption, field and width (0: the rest).
struct InconsistencyColumn
{
    const char *component;
    const char *caption;
    const char *field;
    int width;
};
const std::array<InconsistencyColumn, 6> &inconsistencyColumns();

// "Total:" and the row count with thousands separators, as the grid's footer shows it.
QString footerCount(int rows);

// The accounting inconsistencies that the database wrote into ORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO,
// in a grid (the description cut at 250 characters) and as the printable report Relatorio (the whole
// description). It only reads: the error handler fills and empties the table around it.
class TF_ProcessarContabilizacaoInconsistencia : public framework::TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QFrame *ToolButton1;
    framework::TSpeedButton *B_Imprime;
    grid::TDBGrid *cxGrid1;
    QLabel *cxGrid1Footer;
    db::Query *Q_Inconsistencia;
    report::Report *Relatorio;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // Completes the creation (the query opens, then FormCreate) and passes on what failed in it:
    // such a failure belongs to whoever opens the window, not to the exception hook.
    void completeCreationOrThrow();

public Q_SLOTS:
    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void B_ImprimeClick(QObject *Sender);
    void RelatorioBeforePrint(QObject *Sender);

protected:
    void onCreate() override;

private:
    void setUpColumns();
    void showCount();

    std::unique_ptr<report::QueryCursor> m_rows;
    std::exception_ptr m_creationFailure;
};

// How the error handler opens it: created owned by the application object as
// F_ProcessarContabilizacaoInconsistencia, its query closed and reopened, shown modally only when
// there are rows, and released (destroyed once pending events are handled) whatever happened.
// Failures travel on.
void showAccountingInconsistencies();

} // namespace errors
