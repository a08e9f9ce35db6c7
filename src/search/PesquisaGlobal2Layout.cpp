#include "PesquisaGlobal2.h"

#include "SearchParts.h"
#include "framework/SpeedButton.h"
#include "framework/ToolBarBand.h"
#include "platform/app/Guard.h"
#include "platform/grid/DBGrid.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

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
    B_Pesquisa = searchButton(Panel1);
    B_Pesquisa->setGeometry(350, 27, 81, 21);
    RadioMaiuscula->setGeometry(9, 28, 100, 17);
    RadioMinuscula->setGeometry(110, 28, 100, 17);
    RadioIdentico->setGeometry(216, 28, 100, 17);

    stackParts(this, Panel_ToolBar, Panel1, DBGrid1);
}

} // namespace search
