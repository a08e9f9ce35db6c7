#include "SingleForm5.h"

#include "EnterRule.h"
#include "SpeedButton.h"
#include "ToolBarBand.h"
#include "platform/app/Guard.h"

#include <QAction>
#include <QMenu>

namespace framework {

TF_Single_Form5::TF_Single_Form5(QWidget *parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(398, 210);
    setKeyPreview(true);

    B_Sair = Panel_ToolBar->addSpeedButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
        QStringLiteral("Fechar a tela"), QStyle::SP_DialogCloseButton);
    B_Sair->setOnClick([this](QObject *sender) { B_SairClick(sender); });

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    addAction(Sair1); // a shortcut of a hidden menu alone would never fire
    app::on(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });

    setContextMenuPolicy(Qt::CustomContextMenu);
    app::on(this, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { PopupMenu3->popup(mapToGlobal(at)); });
}

TF_Single_Form5::~TF_Single_Form5()
{
    app::guard([this] { FormDestroy(this); });
}

void TF_Single_Form5::onCreate()
{
    FormCreate(this);
}

void TF_Single_Form5::onShow()
{
    FormShow(this);
}

void TF_Single_Form5::onKeyPress(QChar &key)
{
    FormKeyPress(this, key);
}

void TF_Single_Form5::FormCreate(QObject *)
{
    processPendingMessages();
}

void TF_Single_Form5::FormShow(QObject *) { }

void TF_Single_Form5::FormDestroy(QObject *) { }

void TF_Single_Form5::FormKeyPress(QObject *, QChar &Key)
{
    applyEnterRule(*this, Key);
}

void TF_Single_Form5::B_SairClick(QObject *)
{
    close(); // a modal run ends with the cancel result
}

void TF_Single_Form5::Sair1Click(QObject *)
{
    B_Sair->click();
}

} // namespace framework
