#include "PesquisaGlobal5Report.h"

#include "SearchParts.h"
#include "ActiveRowDelegate.h"
#include "framework/StyleIcon.h"
#include "framework/SpeedButton.h"
#include "framework/ToolBarBand.h"
#include "platform/app/Guard.h"
#include "platform/grid/DBGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace search {

namespace {
QToolButton *tickButton(QWidget *parent, const QString &name, const QString &hint, QStyle::StandardPixmap picture)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(framework::styleIcon(picture, button));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(28, 27);
    return button;
}
} // namespace

void TF_PesquisaGlobal5Report::buildLayout()
{
    buildToolBar(526, 380);
    move(209, 128);
    Panel_ToolBar->toolBar()->setObjectName(QStringLiteral("ToolBar2"));
    Panel_ToolBar->addDivider(QStringLiteral("ToolButton1"), 8);
    B_Localiza = Panel_ToolBar->addSpeedButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
        QStringLiteral("Localiza um registro"), QStyle::SP_FileDialogContentsView);
    B_Localiza->setEnabled(false);

    // Search row: the column, operator and text on the left over the flag filter; case modes right.
    Panel1->setFixedHeight(57);
    Panel5 = new QWidget(Panel1);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setFixedHeight(35);
    ComboBox1->setParent(Panel5);
    ComboBox1->setGeometry(2, 8, 145, 21);
    ComboBox2->setParent(Panel5);
    ComboBox2->setGeometry(152, 8, 81, 21);
    Word_Search->setParent(Panel5);
    Word_Search->setGeometry(237, 7, 196, 21);
    pnlAtivo = new QWidget(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    pnlAtivo->setFixedHeight(22);
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkAtivos->move(15, 0);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    chkInativos->move(152, 0);
    Panel3 = new QWidget(Panel1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedWidth(87);
    int top = 4;
    for (QRadioButton *mode : {RadioMaiuscula, RadioMinuscula, RadioIdentico}) {
        mode->setParent(Panel3);
        mode->setGeometry(8, top, 79, 16);
        top += 16;
    }
    auto *left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(Panel5);
    left->addWidget(pnlAtivo);
    left->addStretch();
    auto *row = new QHBoxLayout(Panel1);
    row->setContentsMargins(0, 0, 0, 0);
    row->addLayout(left, 1);
    row->addWidget(Panel3);

    cxGrid1 = DBGrid1;
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rowColours = new ActiveRowDelegate(cxGrid1);
    cxGrid1->setItemDelegate(m_rowColours);

    pnlMultiplasSelecao = new QWidget(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    pnlMultiplasSelecao->setFixedHeight(25);
    b_SelecionarTodos = tickButton(pnlMultiplasSelecao, QStringLiteral("b_SelecionarTodos"),
        QStringLiteral("Selecionar Todos"), QStyle::SP_DialogYesButton);
    b_DesmarcarTodos = tickButton(pnlMultiplasSelecao, QStringLiteral("b_DesmarcarTodos"),
        QStringLiteral("Desmarcar Todos"), QStyle::SP_DialogNoButton);
    b_InverterSelecao = tickButton(pnlMultiplasSelecao, QStringLiteral("b_InverterSelecao"),
        QStringLiteral("Inverter Seleção"), QStyle::SP_BrowserReload);
    auto *ticks = new QHBoxLayout(pnlMultiplasSelecao);
    ticks->setContentsMargins(2, 0, 0, 0);
    ticks->setSpacing(2);
    ticks->addWidget(b_SelecionarTodos);
    ticks->addWidget(b_DesmarcarTodos);
    ticks->addWidget(b_InverterSelecao);
    ticks->addStretch();

    stackParts(this, Panel_ToolBar, Panel1, cxGrid1)->addWidget(pnlMultiplasSelecao);
}

} // namespace search
