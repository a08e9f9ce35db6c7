#pragma once

namespace app {

// The screen cursor the whole plug-in shows, over every window.
enum class Cursor { Default, HourGlass, SQLWait };

Cursor screenCursor();
// HourGlass shows Qt::WaitCursor, SQLWait Qt::BusyCursor, as an application override cursor;
// Default removes the override this module set (overrides set by others are left alone, provided
// they are not stacked on top of ours).
void setScreenCursor(Cursor cursor);

// Sets a cursor for a scope and sets Cursor::Default when it ends, on every path: the system's
// "cursor := hourglass; try ... finally cursor := default". Nested scopes do not restore the outer one.
class ScopedCursor
{
public:
    explicit ScopedCursor(Cursor cursor = Cursor::HourGlass);
    ~ScopedCursor();
    ScopedCursor(const ScopedCursor &) = delete;
    ScopedCursor &operator=(const ScopedCursor &) = delete;
};

} // namespace app
