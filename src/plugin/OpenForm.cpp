#include "OpenForm.h"

#include "platform/app/Application.h"
#include "platform/app/Dialogs.h"
#include "platform/app/ModalResult.h"
#include "platform/format/FormatSettings.h"
#include "session/Lookups.h"

#include <QDateTime>
#include <QDialog>

namespace plugin {

namespace {
LocalClock &localClock()
{
    static LocalClock clock;
    return clock;
}

double localNow()
{
    return localClock() ? localClock()() : format::toDays(QDateTime::currentDateTime());
}

// Frees the modal window on every path out of OpenForm.
struct ReleaseOnExit
{
    QDialog *form;
    ~ReleaseOnExit()
    {
        if (app::Application::instance().owns(form))
            app::Application::instance().release(form);
        else
            delete form;
    }
};
} // namespace

void setLocalClock(LocalClock clock)
{
    localClock() = std::move(clock);
}

bool clocksAgree(double server, double local)
{
    constexpr double threeHours = 0.125;
    return server - threeHours <= local && local <= server + threeHours;
}

void OpenForm(QDialog *form, bool modal)
{
    if (!modal) {
        form->show();
        return;
    }
    ReleaseOnExit release{form};
    const double server = session::GetDataServidor();
    const double local = localNow();
    if (clocksAgree(server, local))
        app::showModal(*form);
    else
        app::messageDlg(QString::fromUtf8(kClockWarning), app::MsgType::Warning, app::Button::OK);
}

} // namespace plugin
