#include "Form.h"

#include "platform/app/Guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <utility>

namespace framework {

Form::Form(QWidget *parent) : QDialog(parent)
{
    // The system's "MS Sans Serif" 8 points (11 pixels high); fontconfig finds the nearest face.
    QFont face(QStringLiteral("MS Sans Serif"));
    face.setStyleHint(QFont::SansSerif);
    face.setPixelSize(11);
    setFont(face);
}

void Form::completeCreation()
{
    if (m_created)
        return;
    m_created = true;
    app::guard([this] { onCreate(); });
}

void Form::buildControls(Controls when, std::function<void()> build)
{
    if (when == Controls::Now)
        build();
    else
        m_buildControls = std::move(build);
}

void Form::ensureControls()
{
    if (!m_buildControls)
        return;
    const std::function<void()> build = std::exchange(m_buildControls, nullptr);
    build();
}

void Form::setVisible(bool visible)
{
    if (visible)
        ensureControls();
    QDialog::setVisible(visible);
}

void Form::setKeyPreview(bool on)
{
    if (on == m_keyPreview)
        return;
    m_keyPreview = on;
    // Keys reach the focused control first; only an application-wide filter sees them before it.
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void Form::selectNextControl()
{
    focusNextChild();
}

void Form::clearActiveControl()
{
    if (QWidget *active = focusWidget())
        active->clearFocus();
}

void Form::processPendingMessages()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return; // the window system restoring it, not the program showing it
    completeCreation();
    app::guard([this] { onShow(); });
}

void Form::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool Form::isPreviewTarget(QObject *receiver) const
{
    auto *widget = qobject_cast<QWidget *>(receiver);
    if (!widget)
        return false;
    QWidget *focused = QApplication::focusWidget();
    // The first delivery only: an ignored key travels on to the parents.
    const bool firstDelivery = widget == focused || (!focused && widget == this);
    return firstDelivery && widget->window() == this;
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_keyPreview || m_resendingKey || event->type() != QEvent::KeyPress || !isPreviewTarget(watched))
        return QDialog::eventFilter(watched, event);
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    const auto commandKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (keyEvent->text().isEmpty() || (keyEvent->modifiers() & commandKeys))
        return false; // not a typed character
    const QChar typed = keyEvent->text().at(0);
    QChar key = typed;
    app::guard([&] { onKeyPress(key); });
    if (key == typed)
        return false;
    if (!key.isNull()) {
        QKeyEvent changed(QEvent::KeyPress, keyEvent->key(), keyEvent->modifiers(), QString(key),
            keyEvent->isAutoRepeat(), keyEvent->count());
        const QScopedValueRollback resending(m_resendingKey, true);
        QCoreApplication::sendEvent(watched, &changed);
    }
    return true;
}

} // namespace framework
