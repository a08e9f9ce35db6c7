#include "PesquisaGlobal2.h"

#include "framework/SpeedButton.h"
#include "framework/StyleIcon.h"
#include "framework/ToolBarBand.h"
#include "platform/app/Guard.h"
#include "platform/grid/DBGrid.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace search {

void TF_PesquisaGlobal2::buildLayout()
{
    buildToolBar(705, 440);
    Pesquisar1->setText(QStringLiteral("&Pesquisar"));
    Localizar1->setText(QStringLiteral("&Localizar"));
    // The search row's menu, not only the search box's.
    Word_Search->setContextMenuPolicy(Qt::DefaultContextMenu);
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    app::on(Panel1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { PopupMenu2->popup(Panel1->mapToGlobal(at)); });

    B_OK->setFixedWidth(76);
    B_Cancela->setFixedWidth(76);

    Panel1->setFixedHeight(51);
    ComboBox1->setGeometry(2, 3, 145, 21);
    ComboBox2->setGeometry(150, 3, 81, 21);
    QFont bold = ComboBox2->font();
    bold.setBold(true);
    ComboBox2->setFont(bold);
    Word_Search->setGeometry(234, 3, 196, 21);
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    B_Pesquisa->setIcon(framework::styleIcon(QStyle::SP_FileDialogContentsView, B_Pesquisa));
    B_Pesquisa->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    B_Pesquisa->setAutoRaise(true);
    B_Pesquisa->setFocusPolicy(Qt::NoFocus);
    B_Pesquisa->setGeometry(350, 27, 81, 21);
    RadioMaiuscula->setGeometry(9, 28, 100, 17);
    RadioMinuscula->setGeometry(110, 28, 100, 17);
    RadioIdentico->setGeometry(216, 28, 100, 17);

    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(Panel_ToolBar);
    frame->addWidget(Panel1);
    frame->addWidget(DBGrid1, 1);
}

} // namespace search
