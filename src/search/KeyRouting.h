#pragma once

#include "KeyRules.h"

#include <functional>

class QKeyEvent;
class QWidget;

namespace search {

// The handlers a dialog runs for the keys' actions, under the dialog's own names.
struct KeyHandlers
{
    std::function<void()> search;
    std::function<void()> searchThenGrid;
    std::function<void()> confirm;
    std::function<void()> cancel;
};

// Where `focused` stands among a dialog's search box, grid and search row (which holds the box).
FocusPlace focusPlaceOf(const QWidget *focused, const QWidget *searchBox, const QWidget *grid, const QWidget *searchRow);

// Runs the handler the generation's table names for a key without modifiers, through the guard
// (errors reach the application's handler). False when the key is the controls' own.
bool routeKey(QKeyEvent *event, Generation generation, FocusPlace place, bool wordSearch, const KeyHandlers &handlers);

} // namespace search
