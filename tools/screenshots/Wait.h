#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

// Lets the window settle (layout, paint, timers) for `ms` before a picture is taken.
inline void wait(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
