#include "PesquisaGlobal.h"

#include "SearchParts.h"
#include "framework/SpeedButton.h"
#include "framework/ToolBarBand.h"
#include "platform/app/Guard.h"
#include "platform/grid/DBGrid.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

namespace search {

namespace {
QRadioButton *searchMode(QWidget *parent, const QString &name, const QString &caption, const QString &hint, int left)
{
    auto *mode = new QRadioButton(caption, parent);
    mode->setObjectName(name);
    mode->setToolTip(hint);
    QFont face(QStringLiteral("Times New Roman"));
    face.setPointSize(8);
    face.setItalic(true);
    mode->setFont(face);
    mode->setGeometry(left, 18, 105, 17);
    return mode;
}
} // namespace

void TF_PesquisaGlobal::buildLayout()
{
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(426, 336);

    Panel_ToolBar = okCancelToolBar(this, B_OK, B_Cancela);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(62);
    Label1 = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(4, 2, 200, 14);
    RadioButton1 = searchMode(Panel1, QStringLiteral("RadioButton1"), QStringLiteral("Conteúdo"),
        QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"), 4);
    RadioButton1->setChecked(true);
    RadioButton2 = searchMode(Panel1, QStringLiteral("RadioButton2"), QStringLiteral("Iniciado por"),
        QStringLiteral("Considera o início do campo para executar a pesquisa"), 110);
    RadioButton3 = searchMode(Panel1, QStringLiteral("RadioButton3"), QStringLiteral("Finalizado por"),
        QStringLiteral("Considera o final do campo para executar a pesquisa"), 216);
    Word_Search = new QLineEdit(QStringLiteral("%"), Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setGeometry(1, 39, 311, 21);
    B_Pesquisa = searchButton(Panel1);
    B_Pesquisa->setGeometry(319, 39, 90, 21);

    DBGrid1 = new grid::TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(Query);

    stackParts(this, Panel_ToolBar, Panel1, DBGrid1);
}

void TF_PesquisaGlobal::buildMenus()
{
    // The grid's menu and the search row's; the window has none.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = menuItem(PopupMenu1, QStringLiteral("Pesquisar1"), QStringLiteral("&Pesquisar"), Qt::Key_F3);
    PopupMenu1->addSeparator();
    OK1 = menuItem(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), Qt::Key_Return);
    Cancela1 = menuItem(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"), Qt::Key_Escape);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Pesquisar2 = menuItem(PopupMenu2, QStringLiteral("Pesquisar2"), QStringLiteral("&Localizar"), Qt::Key_Return);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    app::on(DBGrid1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    app::on(Panel1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { PopupMenu2->popup(Panel1->mapToGlobal(at)); });
}

} // namespace search
