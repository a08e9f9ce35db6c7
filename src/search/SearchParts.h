#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QMenu;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace framework {
class TSpeedButton;
class ToolBarBand;
} // namespace framework

// Pieces every search dialog's layout is made of.
namespace search {

// The tool bar with the OK and Cancela buttons first.
framework::ToolBarBand *okCancelToolBar(QWidget *window, framework::TSpeedButton *&ok, framework::TSpeedButton *&cancel);

// A menu item showing its key; the key itself is routed by the window, not by the item.
QAction *menuItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &key);

// The search row's "Pesquisar" button (the first and second generations).
QToolButton *searchButton(QWidget *row);

// The tool bar, the search row and the grid, top to bottom, the grid taking the height left.
QVBoxLayout *stackParts(QWidget *window, QWidget *toolBar, QWidget *row, QWidget *grid);

} // namespace search
