#include "KeyRules.h"

#include <Qt>

namespace search {

namespace {

KeyAction enterAction(Generation generation, FocusPlace place)
{
    if (place == FocusPlace::Grid)
        return KeyAction::Confirm;
    if (place == FocusPlace::SearchBox)
        return KeyAction::SearchThenGrid;
    switch (generation) {
    case Generation::Fifth: // the search box's menu alone searches; the window's menu confirms
        return KeyAction::Confirm;
    case Generation::Second: // the search row's own menu
        return place == FocusPlace::SearchRow ? KeyAction::SearchThenGrid : KeyAction::Confirm;
    case Generation::First: // the window has no menu of its own
        return place == FocusPlace::SearchRow ? KeyAction::SearchThenGrid : KeyAction::None;
    }
    return KeyAction::None;
}

} // namespace

KeyAction keyAction(Generation generation, FocusPlace place, int key, bool wordSearch)
{
    // The first generation's F3 and Esc live on the grid's menu only.
    const bool reachable = generation != Generation::First || place == FocusPlace::Grid;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return enterAction(generation, place);
    case Qt::Key_Escape:
        return reachable ? KeyAction::Cancel : KeyAction::None;
    case Qt::Key_F3:
        return reachable && wordSearch ? KeyAction::Search : KeyAction::None;
    default:
        return KeyAction::None;
    }
}

} // namespace search
