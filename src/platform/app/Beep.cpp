#include "Beep.h"

#include <QApplication>
#include <atomic>

namespace app {

namespace {
std::atomic<int> beeps{0};
}

void beep()
{
    ++beeps;
    if (qApp)
        QApplication::beep();
}

int beepCount()
{
    return beeps;
}

} // namespace app
