#pragma once

namespace search {

// Which dialog's keys: they differ between the generations.
enum class Generation { First, Second, Fifth };

// Where the focus stands when a key reaches the window.
enum class FocusPlace { SearchBox, SearchRow, Grid, Elsewhere };

enum class KeyAction { None, Search, SearchThenGrid, Confirm, Cancel };

// What Enter, Esc and F3 do (the shortcuts of the dialogs' menus, looked up from the focused control
// outwards); every other key is the controls' own. A search by F3 needs word-search mode.
KeyAction keyAction(Generation generation, FocusPlace place, int key, bool wordSearch);

} // namespace search
