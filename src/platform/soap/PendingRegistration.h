#pragma once

#include <functional>

namespace soap {

// Registration that runs when either registry is first used rather than at library load: the
// catalogues take milliseconds to read and most sessions never call a service. Reading a
// registry (its instance()) completes a pending registration first, once.
void deferRegistration(std::function<void()> fill);
// Runs the pending fill, if any; a fill's own use of the registries does not run it again.
// An exception from the fill reaches the caller, and the fill is not retried.
void completeRegistration();
bool registrationPending();
// Forgets a fill that never ran (the library unloads without any use of the registries).
void dropPendingRegistration();

} // namespace soap
