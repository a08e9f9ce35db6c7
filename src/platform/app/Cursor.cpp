#include "Cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace app {

namespace {

Cursor shown = Cursor::Default;
bool overridePushed = false; // at most one override of ours on Qt's stack

Qt::CursorShape shapeOf(Cursor cursor)
{
    return cursor == Cursor::SQLWait ? Qt::BusyCursor : Qt::WaitCursor;
}

} // namespace

Cursor screenCursor()
{
    return shown;
}

void setScreenCursor(Cursor cursor)
{
    shown = cursor;
    if (!qGuiApp)
        return;
    if (cursor == Cursor::Default) {
        if (overridePushed)
            QGuiApplication::restoreOverrideCursor();
        overridePushed = false;
    } else if (overridePushed) {
        QGuiApplication::changeOverrideCursor(QCursor(shapeOf(cursor)));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(shapeOf(cursor)));
        overridePushed = true;
    }
}

ScopedCursor::ScopedCursor(Cursor cursor)
{
    setScreenCursor(cursor);
}

ScopedCursor::~ScopedCursor()
{
    setScreenCursor(Cursor::Default);
}

} // namespace app
