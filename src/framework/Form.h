#pragma once

#include "platform/app/Application.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <utility>

namespace framework {

// When a window builds its controls: while it is made, or at its first use (shown, or one of its
// operations that needs them). The plug-in makes its long-lived windows at load, where every
// millisecond is the host's, and most of them are never opened in a session. A window that can wait
// keeps its create handler off its controls: that handler runs at load.
enum class Controls { Now, OnFirstUse };

// What the framework's windows take from the system's form class. A QDialog, so a window runs
// modally or not. Its creation ends with the create handler, run once the most derived constructor
// has built the layout and bound the handlers (createForm() and makeForm() see to that; a window
// shown before anyone did runs it then). Each time it is shown it runs its show handler. With key
// preview on, the window sees each typed character before the focused control and may cancel it.
// Failures of these handlers go where every event handler's go (app::guard).
class Form : public QDialog
{
    Q_OBJECT
public:
    // Runs the create handler, the first time only.
    void completeCreation();
    bool creationCompleted() const { return m_created; }

    // Builds the controls of a window made with Controls::OnFirstUse; nothing once they exist. The
    // window's own operations call it; code reaching a control of such a window from outside too.
    void ensureControls();
    bool controlsBuilt() const { return !m_buildControls; }

    // A window about to show builds its controls first.
    void setVisible(bool visible) override;

    bool keyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool on);

    // Moves the focus to the next control in tab order, as the dialog navigation does.
    void selectNextControl();
    // The window's active control becomes none: the control that had the focus runs its exit
    // handling now (a value being typed is committed).
    void clearActiveControl();

protected:
    explicit Form(QWidget *parent = nullptr);

    // For a window's constructor: runs build now, or keeps it for the first use.
    void buildControls(Controls when, std::function<void()> build);

    virtual void onCreate() { }
    virtual void onShow() { }
    // A typed character on its way to the focused control; set it to 0 to cancel it, or change it.
    virtual void onKeyPress(QChar &key) { Q_UNUSED(key) }

    // Lets the application handle what is already waiting (repaints of the windows behind) before
    // this window goes on; user input waits, so nothing re-enters the code that opens the window.
    static void processPendingMessages();

    void showEvent(QShowEvent *event) override;
    // Esc closes only windows that say so (a shortcut of theirs), not every dialog.
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isPreviewTarget(QObject *receiver) const;

    std::function<void()> m_buildControls;
    bool m_created = false;
    bool m_keyPreview = false;
    bool m_resendingKey = false;
};

// A parentless window owned by the application, its creation completed.
template <class F, class... Args> F *createForm(Args &&...args)
{
    F *form = app::Application::instance().create<F>(std::forward<Args>(args)...);
    form->completeCreation();
    return form;
}

// A window owned by the caller, its creation completed.
template <class F, class... Args> std::unique_ptr<F> makeForm(Args &&...args)
{
    auto form = std::make_unique<F>(std::forward<Args>(args)...);
    form->completeCreation();
    return form;
}

} // namespace framework
