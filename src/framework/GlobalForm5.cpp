#include "GlobalForm5.h"

#include "ToolBarBand.h"

#include <QVBoxLayout>

namespace framework {

TF_Global_Form5::TF_Global_Form5(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setFixedSize(398, 210);

    Panel_ToolBar = new ToolBarBand(this);
    Panel_TopToolBar = Panel_ToolBar->topSpacer();
    ToolBar1 = Panel_ToolBar->toolBar();
    Bevel_Panel = Panel_ToolBar->bevel();
    Panel_Separator_1 = Panel_ToolBar->addDivider(QStringLiteral("Panel_Separator_1"), 1);

    // The band spans the top; the body below is the descendants', placed at their own positions.
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(Panel_ToolBar);
    frame->addStretch();
}

} // namespace framework
