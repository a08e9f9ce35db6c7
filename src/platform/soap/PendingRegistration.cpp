#include "platform/soap/PendingRegistration.h"

#include <utility>

namespace soap {

namespace {
std::function<void()> &pending()
{
    static auto *const fill = new std::function<void()>; // never destroyed, as the registries
    return *fill;
}
} // namespace

void deferRegistration(std::function<void()> fill)
{
    pending() = std::move(fill);
}

void completeRegistration()
{
    if (!pending())
        return;
    // Taken out before running, so the registries it fills don't call it again.
    const std::function<void()> fill = std::exchange(pending(), nullptr);
    fill();
}

bool registrationPending()
{
    return bool(pending());
}

void dropPendingRegistration()
{
    pending() = nullptr;
}

} // namespace soap
