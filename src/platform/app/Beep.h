#pragma once

namespace app {

// The system's beep.
void beep();

// How many times beep() ran in this process; there for observing (tests), not for logic.
int beepCount();

} // namespace app
