#include "WorkProgress.h"

#include "platform/app/Guard.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace framework {

namespace {
std::chrono::milliseconds &delayBeforeShowing()
{
    static std::chrono::milliseconds delay{500};
    return delay;
}

// The user interface runs this often while the work goes on: smooth enough, cheap for the work.
std::chrono::milliseconds &pumpInterval()
{
    static std::chrono::milliseconds interval{40};
    return interval;
}
} // namespace

WorkProgress::WorkProgress(QWidget *owner) : m_owner(owner)
{
    m_clock.start();
}

WorkProgress::~WorkProgress()
{
    delete m_window.data();
}

std::chrono::milliseconds WorkProgress::showAfter()
{
    return delayBeforeShowing();
}

void WorkProgress::setShowAfter(std::chrono::milliseconds delay)
{
    delayBeforeShowing() = delay;
}

void WorkProgress::setPumpInterval(std::chrono::milliseconds interval)
{
    pumpInterval() = interval;
}

void WorkProgress::cancel()
{
    m_cancelled = true;
    if (m_window) {
        m_text->setText(QStringLiteral("Cancelando..."));
        m_window->findChild<QPushButton *>(QStringLiteral("B_Cancelar"))->setEnabled(false);
    }
}

bool WorkProgress::keepGoing(const char *what, qint64 done, qint64 total)
{
    if (m_cancelled)
        return false;
    if (m_paused)
        return true;
    const qint64 now = m_clock.elapsed();
    if (now - m_lastPump < pumpInterval().count())
        return true;
    m_lastPump = now;
    if (!m_window && now >= delayBeforeShowing().count())
        showWindow();
    if (m_window)
        describe(what, done, total);
    // Before the window shows, the user's clicks and keys wait: they must not start other work now.
    QCoreApplication::processEvents(m_window ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    return !m_cancelled;
}

void WorkProgress::setPaused(bool paused)
{
    m_paused = paused;
    if (paused && m_window)
        m_window->hide();
    if (!paused) {
        m_clock.restart();
        m_lastPump = 0;
        if (m_window)
            m_window->show();
    }
}

void WorkProgress::showWindow()
{
    auto *window = new QDialog(m_owner);
    window->setObjectName(QStringLiteral("F_Progresso"));
    window->setWindowTitle(QStringLiteral(".:: Aguarde ::."));
    window->setWindowModality(Qt::ApplicationModal);
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(window);
    m_text = new QLabel(window);
    m_text->setObjectName(QStringLiteral("L_Progresso"));
    m_text->setMinimumWidth(280);
    m_bar = new QProgressBar(window);
    m_bar->setObjectName(QStringLiteral("PB_Progresso"));
    auto *cancelButton = new QPushButton(QStringLiteral("&Cancelar"), window);
    cancelButton->setObjectName(QStringLiteral("B_Cancelar"));
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    layout->addWidget(cancelButton, 0, Qt::AlignRight);
    app::on(cancelButton, &QPushButton::clicked, window, [this] { cancel(); });
    // Esc and the close box end the dialog: both cancel the work.
    app::on(window, &QDialog::rejected, window, [this] { cancel(); });
    m_window = window;
    window->show();
}

void WorkProgress::describe(const char *what, qint64 done, qint64 total)
{
    if (m_cancelled)
        return;
    m_text->setText(db::describeWork(what, done, total));
    if (total > 0) {
        m_bar->setRange(0, 1000);
        m_bar->setValue(int(std::clamp<qint64>(done * 1000 / total, 0, 1000)));
    } else {
        m_bar->setRange(0, 0); // busy: how much is left is not known
    }
}

} // namespace framework
