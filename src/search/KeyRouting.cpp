#include "KeyRouting.h"

#include "platform/app/Guard.h"

#include <QKeyEvent>
#include <QWidget>

namespace search {

FocusPlace focusPlaceOf(const QWidget *focused, const QWidget *searchBox, const QWidget *grid, const QWidget *searchRow)
{
    if (!focused)
        return FocusPlace::Elsewhere;
    if (focused == searchBox)
        return FocusPlace::SearchBox;
    if (focused == grid || grid->isAncestorOf(focused))
        return FocusPlace::Grid;
    if (searchRow->isAncestorOf(focused))
        return FocusPlace::SearchRow;
    return FocusPlace::Elsewhere;
}

bool routeKey(QKeyEvent *event, Generation generation, FocusPlace place, bool wordSearch, const KeyHandlers &handlers)
{
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const KeyAction action = modifiers ? KeyAction::None : keyAction(generation, place, event->key(), wordSearch);
    const std::function<void()> *handler = nullptr;
    switch (action) {
    case KeyAction::Search:
        handler = &handlers.search;
        break;
    case KeyAction::SearchThenGrid:
        handler = &handlers.searchThenGrid;
        break;
    case KeyAction::Confirm:
        handler = &handlers.confirm;
        break;
    case KeyAction::Cancel:
        handler = &handlers.cancel;
        break;
    case KeyAction::None:
        return false;
    }
    event->accept();
    app::guard([&] { (*handler)(); });
    return true;
}

} // namespace search
