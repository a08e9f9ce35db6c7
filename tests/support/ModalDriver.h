#pragma once

// Drives the modal window that the code under test opens, from inside the modal loop that shows it.
//
//     ModalDriver driver;
//     driver.arm([](QWidget *modal) { ModalDriver::click(modal, u"Yes"_s); });
//     const auto result = app::messageDlg(...);   // returns once the action closed the box
//     QVERIFY(driver.ran());
//
// The action must close the window; if it does not, the driver rejects it so the test cannot hang,
// and leftOpen() tells. Nothing is driven when no modal window shows up within the timeout.

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

class ModalDriver : public QObject
{
public:
    using Action = std::function<void(QWidget *modal)>;

    // What a message box showed, taken before the action closes it.
    struct BoxSnapshot
    {
        QString objectName;
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons; // object names, sorted
        QString defaultButton;
        QString escapeButton;
    };

    void arm(Action action, int timeoutMs = 5000)
    {
        m_action = std::move(action);
        m_ran = false;
        m_leftOpen = false;
        m_deadline = QDeadlineTimer(timeoutMs);
        QTimer::singleShot(0, this, [this] { poll(); });
    }

    // Arms an action that records the box and then clicks the button with the given object name.
    void armClick(const QString &buttonName, int timeoutMs = 5000)
    {
        arm(
            [this, buttonName](QWidget *modal) {
                m_box = snapshot(modal);
                click(modal, buttonName);
            },
            timeoutMs);
    }

    bool ran() const { return m_ran; }
    bool leftOpen() const { return m_leftOpen; }
    const BoxSnapshot &box() const { return m_box; }

    static BoxSnapshot snapshot(QWidget *modal)
    {
        BoxSnapshot shot;
        shot.objectName = modal->objectName();
        shot.title = modal->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            shot.text = box->text();
            shot.icon = box->icon();
            for (QAbstractButton *button : box->buttons())
                shot.buttons << button->objectName();
            shot.buttons.sort();
            if (box->defaultButton())
                shot.defaultButton = box->defaultButton()->objectName();
            if (box->escapeButton())
                shot.escapeButton = box->escapeButton()->objectName();
        }
        return shot;
    }

    // Clicks the button with this object name; false when there is none.
    static bool click(QWidget *modal, const QString &buttonName)
    {
        auto *button = modal->findChild<QAbstractButton *>(buttonName);
        if (!button)
            return false;
        button->click();
        return true;
    }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            if (!m_deadline.hasExpired())
                QTimer::singleShot(10, this, [this] { poll(); });
            return;
        }
        const QPointer<QWidget> guard(modal);
        m_ran = true;
        m_action(modal);
        m_deadline = QDeadlineTimer(5000);
        closeLeftOpen(guard);
    }

    // A window the action left open is rejected. One that something else (an error box, say) still
    // covers is given time to close; after that the covering windows are rejected too, top first, so
    // that a failed action ends the test instead of hanging it.
    void closeLeftOpen(const QPointer<QWidget> &guard)
    {
        if (!guard || !guard->isVisible())
            return;
        QWidget *top = QApplication::activeModalWidget();
        if (top == guard || (top && m_deadline.hasExpired())) {
            m_leftOpen = true;
            dismiss(top);
        }
        if (top != guard)
            QTimer::singleShot(10, this, [this, guard] { closeLeftOpen(guard); });
    }

    static void dismiss(QWidget *window)
    {
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        else
            window->close();
    }

    Action m_action;
    QDeadlineTimer m_deadline;
    BoxSnapshot m_box;
    bool m_ran = false;
    bool m_leftOpen = false;
};
