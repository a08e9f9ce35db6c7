#include "ConsultForm5.h"

#include "SpeedButton.h"
#include "TitleSort.h"
#include "ToolBarBand.h"
#include "platform/app/Cursor.h"
#include "platform/db/Query.h"

namespace framework {

TF_Consult_Form5::TF_Consult_Form5(QWidget *parent) : TF_Single_Form5(parent), m_printSetup(this, false)
{
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowTitle(QStringLiteral("F_Consult_Form5"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    PrintDialog1 = m_printSetup.dialog();

    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));
    ToolButton1 = Panel_ToolBar->addDivider(QStringLiteral("ToolButton1"), 8);
    B_Localiza = Panel_ToolBar->addSpeedButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
        QStringLiteral("Localiza um registro"), QStyle::SP_FileDialogContentsView);
    b_detalhe = Panel_ToolBar->addSpeedButton(QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
        QStringLiteral("Exibir detalhes do item selecionado"), QStyle::SP_FileDialogInfoView);
    b_imprime = Panel_ToolBar->addSpeedButton(QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
        QStringLiteral("Imprimir os dados da consulta"), QStyle::SP_FileIcon);
    b_grafico = Panel_ToolBar->addSpeedButton(QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"),
        QStringLiteral("Exibir o gráfico da consulta"), QStyle::SP_FileDialogDetailedView);
    b_grafico->hide();

    B_Localiza->setOnClick([this](QObject *sender) { B_LocalizaClick(sender); });
}

TF_Consult_Form5::~TF_Consult_Form5() = default;

void TF_Consult_Form5::B_LocalizaClick(QObject *)
{
    clearActiveControl();
}

void TF_Consult_Form5::CliqueTitulo(grid::Column Column)
{
    const app::ScopedCursor hourglass(app::Cursor::HourGlass);
    db::Query *query = Column.dataSet();
    if (!query)
        return; // a grid without a query has nothing to sort
    const QString fieldName = Column.fieldName();
    query->close(); // a changed statement is a closed query
    orderStatementBy(query->sql(), fieldName);
    query->open();
}

} // namespace framework
