#include "Preview.h"

#include "NumEdit.h"
#include "SpeedButton.h"

#include "platform/app/Guard.h"
#include "platform/app/ModalResult.h"
#include "platform/report/Viewer.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace framework {

namespace {

TSpeedButton *navigationButton(
    const QString &name, const QString &hint, QStyle::StandardPixmap picture, QWidget *parent)
{
    auto *b = new TSpeedButton(name, QString(), hint, picture, parent);
    b->setFixedSize(25, 25);
    return b;
}

} // namespace

QPointer<TF_Preview> &F_Preview()
{
    static QPointer<TF_Preview> preview;
    return preview;
}

TF_Preview::TF_Preview(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(979, 692);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolBar();
    layout->addWidget(ToolBar1);
    ppViewer1 = new report::Viewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    layout->addWidget(ppViewer1, 1);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont bold = L_Status->font();
    bold.setBold(true);
    L_Status->setFont(bold);
    L_Status->move(2, 0);
    L_Status->resize(600, 15);
    layout->addWidget(Panel1);
    buildMenu();
    bindHandlers();
    setTabOrder(NumEdit1, AdrockComboBox1);
}

TF_Preview::~TF_Preview() = default;

QFrame *TF_Preview::buildGroup(const QString &name, const QString &title, int width)
{
    auto *group = new QFrame(Panel4);
    group->setObjectName(name);
    group->setFrameShape(QFrame::Panel);
    group->setFrameShadow(QFrame::Sunken);
    group->setFixedSize(width, 49);
    auto *caption = new QLabel(title, group);
    QFont f = caption->font();
    f.setBold(true);
    caption->setFont(f);
    caption->setStyleSheet(QStringLiteral("color: navy"));
    caption->move(4, 2);
    return group;
}

void TF_Preview::buildToolBar()
{
    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    auto *row = new QHBoxLayout(ToolBar1);
    row->setContentsMargins(2, 2, 2, 3);
    row->setSpacing(0);
    B_Sair = new TSpeedButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"),
        QStyle::SP_DialogCloseButton, ToolBar1);
    B_Imprime = new TSpeedButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
        QStringLiteral("Imprimir o relatório"), QStyle::SP_FileDialogDetailedView, ToolBar1);
    for (TSpeedButton *b : {B_Sair, B_Imprime}) {
        b->setFixedSize(65, 50);
        row->addWidget(b);
    }
    ToolButton7 = new QFrame(ToolBar1);
    ToolButton7->setObjectName(QStringLiteral("ToolButton7"));
    ToolButton7->setFixedWidth(8);
    row->addWidget(ToolButton7);
    Panel4 = new QFrame(ToolBar1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto *groups = new QHBoxLayout(Panel4);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->setSpacing(0);
    Panel2 = buildGroup(QStringLiteral("Panel2"), QStringLiteral("Paginação"), 155);
    SpeedButton3 = navigationButton(
        QStringLiteral("SpeedButton3"), QStringLiteral("Primeira página"), QStyle::SP_MediaSkipBackward, Panel2);
    SpeedButton4 = navigationButton(
        QStringLiteral("SpeedButton4"), QStringLiteral("Página anterior"), QStyle::SP_MediaSeekBackward, Panel2);
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setFixedSize(34, 24);
    NumEdit1->setTextAlignment(TNumEdit::taCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    QFont big = NumEdit1->font();
    big.setPixelSize(13);
    big.setBold(true);
    NumEdit1->setFont(big);
    NumEdit1->setValue(1);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    SpeedButton5 = navigationButton(
        QStringLiteral("SpeedButton5"), QStringLiteral("Próxima página"), QStyle::SP_MediaSeekForward, Panel2);
    SpeedButton6 = navigationButton(
        QStringLiteral("SpeedButton6"), QStringLiteral("Última página"), QStyle::SP_MediaSkipForward, Panel2);
    int x = 4;
    for (QWidget *w :
        std::initializer_list<QWidget *>{SpeedButton3, SpeedButton4, NumEdit1, SpeedButton5, SpeedButton6}) {
        w->move(x, 19);
        x += w->width() + 2;
    }
    Panel3 = buildGroup(QStringLiteral("Panel3"), QStringLiteral("Zoom"), 138);
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    AdrockComboBox1->addItems({QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"),
        QStringLiteral("Tamanho Normal"), QStringLiteral("10%"), QStringLiteral("25%"), QStringLiteral("50%"),
        QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%")});
    // The designed width, unless this system's substitute font needs more for the longest item.
    AdrockComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const int comboWidth = std::max(124, AdrockComboBox1->sizeHint().width());
    AdrockComboBox1->setFixedWidth(comboWidth);
    AdrockComboBox1->move(6, 20);
    Panel3->setFixedWidth(comboWidth + 14);
    groups->addWidget(Panel2);
    groups->addWidget(Panel3);
    row->addWidget(Panel4);
    row->addStretch(1);
}

} // namespace framework
