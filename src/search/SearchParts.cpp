#include "SearchParts.h"

#include "framework/StyleIcon.h"
#include "framework/ToolBarBand.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace search {

framework::ToolBarBand *okCancelToolBar(QWidget *window, framework::TSpeedButton *&ok, framework::TSpeedButton *&cancel)
{
    auto *toolBar = new framework::ToolBarBand(window);
    ok = toolBar->addSpeedButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), QString(), QStyle::SP_DialogOkButton);
    cancel = toolBar->addSpeedButton(
        QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString(), QStyle::SP_DialogCancelButton);
    return toolBar;
}

QAction *menuItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &key)
{
    auto *item = menu->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(key);
    item->setShortcutContext(Qt::WidgetShortcut); // live only inside the open menu
    return item;
}

QToolButton *searchButton(QWidget *row)
{
    auto *button = new QToolButton(row);
    button->setObjectName(QStringLiteral("B_Pesquisa"));
    button->setText(QStringLiteral("&Pesquisar"));
    button->setIcon(framework::styleIcon(QStyle::SP_FileDialogContentsView, button));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QVBoxLayout *stackParts(QWidget *window, QWidget *toolBar, QWidget *row, QWidget *grid)
{
    auto *frame = new QVBoxLayout(window);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(toolBar);
    frame->addWidget(row);
    frame->addWidget(grid, 1);
    return frame;
}

} // namespace search
