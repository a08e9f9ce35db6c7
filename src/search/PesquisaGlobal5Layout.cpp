#include "PesquisaGlobal5.h"

#include "SearchParts.h"
#include "framework/SpeedButton.h"
#include "framework/ToolBarBand.h"
#include "platform/app/Guard.h"
#include "platform/grid/DBGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

namespace search {

namespace {
void placeCaseModes(QRadioButton *upper, QRadioButton *lower, QRadioButton *identical, int left)
{
    QFont face(QStringLiteral("Tahoma"));
    face.setPointSize(7);
    face.setBold(true);
    int top = 4;
    for (QRadioButton *mode : {upper, lower, identical}) {
        mode->setFont(face);
        mode->setGeometry(left, top, 100, 16);
        top += 16;
    }
}
} // namespace

void TF_PesquisaGlobal5::buildLayout()
{
    buildToolBar(540, 438);
    move(209, 128);
    Panel_ToolBar->toolBar()->setObjectName(QStringLiteral("ToolBar2"));
    Panel_ToolBar->addDivider(QStringLiteral("ToolButton1"), 8);
    Panel_ToolBar->addDivider(QStringLiteral("Panel2"), 1);
    B_Localiza = Panel_ToolBar->addSpeedButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
        QStringLiteral("Localiza um registro"), QStyle::SP_FileDialogContentsView);
    B_Localiza->setEnabled(false);

    Panel1->setFixedHeight(54);
    ComboBox1->setGeometry(2, 8, 145, 21);
    ComboBox2->setGeometry(152, 8, 81, 21);
    Word_Search->setGeometry(237, 7, 196, 21);
    placeCaseModes(RadioMaiuscula, RadioMinuscula, RadioIdentico, 435);

    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    stackParts(this, Panel_ToolBar, Panel1, DBGrid1);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, Word_Search);
    setTabOrder(Word_Search, RadioMaiuscula);
    setTabOrder(RadioMaiuscula, DBGrid1);
}

} // namespace search
