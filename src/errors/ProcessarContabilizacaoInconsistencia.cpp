#include "ProcessarContabilizacaoInconsistencia.h"

#include "InconsistenciaDesign.h"
#include "framework/SpeedButton.h"
#include "framework/ToolBarBand.h"
#include "platform/app/Application.h"
#include "platform/app/ModalResult.h"
#include "platform/db/Query.h"
#include "platform/format/FormatSettings.h"
#include "platform/grid/DBGrid.h"
#include "platform/grid/DataSetModel.h"
#include "platform/report/QueryCursor.h"
#include "platform/report/Report.h"
#include "session/DatabaseName.h"
#include "session/Lookups.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace errors {

namespace {

// The day of a server clock reading, in the short date format.
QString dayText(double days)
{
    return format::formatDateTime(format::current().shortDateFormat, format::fromDays(std::floor(days)));
}

} // namespace

const std::array<InconsistencyColumn, 6> &inconsistencyColumns()
{
    static const std::array<InconsistencyColumn, 6> columns{{
        {"cxGrid1DBTableView1CODIGO_EMPRESA", "Empresa", "CODIGO_EMPRESA", 76},
        {"cxGrid1DBTableView1DATA", "Data", "DATA", 74},
        {"cxGrid1DBTableView1CHAVE", "Chave", "CHAVE", 69},
        {"cxGrid1DBTableView1ESPECIE", "Espécie", "ESPECIE", 126},
        {"cxGrid1DBTableView1DOCUMENTO", "Documento", "DOCUMENTO", 146},
        {"cxGrid1DBTableView1DESCRICAO", "Descrição", "DESCRICAO", 0},
    }};
    return columns;
}

QString footerCount(int rows)
{
    return QStringLiteral("Total:") + format::formatFloat(QStringLiteral(",0"), rows);
}

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(885, 560);

    ToolButton1 = Panel_ToolBar->addDivider(QStringLiteral("ToolButton1"), 8);
    B_Imprime = Panel_ToolBar->addSpeedButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
        QStringLiteral("Imprimir o relatório"), QStyle::SP_FileIcon);
    B_Imprime->setOnClick([this](QObject *sender) { B_ImprimeClick(sender); });

    Q_Inconsistencia = new db::Query(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setDatabaseName(session::kDatabaseName);
    Q_Inconsistencia->sql()
        = {QStringLiteral("select i.*,"), QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
            QStringLiteral("  from orvel_fis.inconsistencia_contabilizacao i"), QStringLiteral("order by i.data,"),
            QStringLiteral("         i.especie"), QStringLiteral(" ")};

    cxGrid1 = new grid::TDBGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setDataSet(Q_Inconsistencia);
    cxGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->setAlternatingRowColors(true); // the Office 2003 look's banded rows

    cxGrid1Footer = new QLabel(this);
    cxGrid1Footer->setObjectName(QStringLiteral("cxGrid1Footer"));
    cxGrid1Footer->setFixedHeight(20);
    cxGrid1Footer->setAutoFillBackground(true);
    cxGrid1Footer->setFrameShape(QFrame::StyledPanel);

    auto *frame = static_cast<QVBoxLayout *>(layout());
    delete frame->takeAt(frame->count() - 1); // the band's stretch: the grid fills the rest instead
    frame->addWidget(cxGrid1, 1);
    frame->addWidget(cxGrid1Footer);

    m_rows = std::make_unique<report::QueryCursor>(*Q_Inconsistencia);
    Relatorio = createRelatorio(this);
    Relatorio->setCursor(m_rows.get());
    Relatorio->setDialogParent(this);
    Relatorio->setBeforePrint([this](report::Report &) { RelatorioBeforePrint(Relatorio); });

    connect(Q_Inconsistencia, &db::Query::opened, this, [this] {
        setUpColumns();
        showCount();
    });
    connect(Q_Inconsistencia, &db::Query::closed, this, [this] { showCount(); });
    connect(cxGrid1->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { showCount(); });
    showCount();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    Relatorio->setCursor(nullptr);
}

void TF_ProcessarContabilizacaoInconsistencia::setUpColumns()
{
    // The grid shows the six columns of the table below, in that order, whatever else the query has.
    QHeaderView *titles = cxGrid1->horizontalHeader();
    for (int i = 0; i < Q_Inconsistencia->fieldCount(); ++i)
        cxGrid1->setColumnHidden(i, true);
    int visual = 0;
    for (const InconsistencyColumn &column : inconsistencyColumns()) {
        db::Field *field = Q_Inconsistencia->findField(QLatin1String(column.field));
        if (!field)
            continue;
        const int index = field->index();
        field->setDisplayLabel(QString::fromUtf8(column.caption));
        cxGrid1->setColumnHidden(index, false);
        titles->moveSection(titles->visualIndex(index), visual++);
        if (column.width > 0)
            cxGrid1->setColumnWidth(index, column.width);
    }
    cxGrid1->dataSetModel()->refreshFields();
}

void TF_ProcessarContabilizacaoInconsistencia::showCount()
{
    const int rows = Q_Inconsistencia->active() ? Q_Inconsistencia->recordCount() : 0;
    cxGrid1Footer->setText(footerCount(rows));
    // Under the first column, as the summary of CODIGO_EMPRESA.
    const db::Field *first = Q_Inconsistencia->active()
        ? Q_Inconsistencia->findField(QLatin1String(inconsistencyColumns().front().field))
        : nullptr;
    const int left = first ? cxGrid1->columnViewportPosition(first->index()) : 0;
    cxGrid1Footer->setContentsMargins(std::max(0, left) + 2, 0, 0, 0);
}

void TF_ProcessarContabilizacaoInconsistencia::completeCreationOrThrow()
{
    completeCreation();
    if (m_creationFailure)
        std::rethrow_exception(std::exchange(m_creationFailure, nullptr));
}

void TF_ProcessarContabilizacaoInconsistencia::onCreate()
{
    try {
        Q_Inconsistencia->open();
        TF_Single_Form5::onCreate();
    } catch (...) {
        m_creationFailure = std::current_exception();
    }
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject *Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    sEmpresaContabil = session::GetNomeEmpresa(session::GetEmpresaPadrao());
    const QString from = dayText(session::GetDataServidor());
    const QString to = dayText(session::GetDataServidor());
    sPeriodoContabil = from + QStringLiteral(" a ") + to;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject *)
{
    Relatorio->setDeviceType(QStringLiteral("Printer"));
    Relatorio->print();
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(QObject *)
{
    Relatorio->setText(QStringLiteral("pplbEmpresa"), sEmpresaContabil);
    Relatorio->setText(QStringLiteral("pplbPeriodo"), sPeriodoContabil);
}

void showAccountingInconsistencies()
{
    app::Application &application = app::Application::instance();
    auto *window = application.create<TF_ProcessarContabilizacaoInconsistencia>();
    struct Release
    {
        TF_ProcessarContabilizacaoInconsistencia *window;
        ~Release() { window->deleteLater(); }
    } release{window};
    window->completeCreationOrThrow();
    window->Q_Inconsistencia->close();
    window->Q_Inconsistencia->open();
    if (!window->Q_Inconsistencia->isEmpty())
        app::showModal(*window);
}

} // namespace errors
