#pragma once

#include <functional>

class QDialog;

namespace plugin {

inline constexpr char kClockWarning[] = "Data/hora do servidor é muito diferente do computador local.";

// Both clocks in days; they agree within three hours either way, bounds included.
bool clocksAgree(double server, double local);

// Non-modal: shows the window and returns. Modal: compares the server's clock with the local one,
// runs the window modally when they agree or warns when they do not, and frees the window in both
// cases (also when reading the clock fails).
void OpenForm(QDialog *form, bool modal);

// The local clock OpenForm reads, in days; replaceable so tests can stand at a chosen instant.
using LocalClock = std::function<double()>;
void setLocalClock(LocalClock clock);

} // namespace plugin
