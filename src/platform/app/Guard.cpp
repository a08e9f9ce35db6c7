#include "Guard.h"

#include "Application.h"
#include "Dialogs.h"

#include <stdexcept>

namespace app {

namespace {

void report(const std::exception &error) noexcept
{
    try {
        Application::instance().handleException(error);
    } catch (const Abort &) {
    } catch (...) {
        // The handler itself failed: the user still learns of the first error.
        try {
            errorBox(QString::fromUtf8(error.what()), Application::instance().title());
        } catch (...) { }
    }
}

} // namespace

void guard(const std::function<void()> &action) noexcept
{
    try {
        if (action)
            action();
    } catch (const Abort &) {
    } catch (const std::exception &error) {
        report(error);
    } catch (...) {
        report(std::runtime_error(unknownErrorText));
    }
}

} // namespace app
