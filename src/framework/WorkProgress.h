#pragma once

#include "platform/app/Abort.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/LongWork.h"

#include <QElapsedTimer>
#include <QPointer>
#include <chrono>

class QDialog;
class QLabel;
class QProgressBar;
class QWidget;

namespace framework {

// Shows long work of the user interface's thread and lets the user stop it, with no thread of its
// own: the work asks it now and then (db::reportWork), and it lets the user interface run meanwhile.
// Once the work has run for showAfter(), a small modal window over `owner` says what is being done,
// with a "Cancelar" button (Esc and the close box cancel too); until then only painting and the like
// run, so nothing the user does reaches the windows. It is the thread's watcher while it lives.
class WorkProgress : public db::WorkWatcher
{
public:
    explicit WorkProgress(QWidget *owner);
    ~WorkProgress() override;
    WorkProgress(const WorkProgress &) = delete;
    WorkProgress &operator=(const WorkProgress &) = delete;

    bool keepGoing(const char *what, qint64 done, qint64 total) override;
    void setPaused(bool paused) override;
    bool cancelled() const { return m_cancelled; }
    void cancel();

    // How long work runs before the window shows: half a second; and how often the user interface
    // runs meanwhile: every 40 ms. Tests shorten both.
    static std::chrono::milliseconds showAfter();
    static void setShowAfter(std::chrono::milliseconds delay);
    static void setPumpInterval(std::chrono::milliseconds interval);

private:
    void showWindow();
    void describe(const char *what, qint64 done, qint64 total);

    QPointer<QWidget> m_owner;
    QPointer<QDialog> m_window;
    QLabel *m_text = nullptr;
    QProgressBar *m_bar = nullptr;
    QElapsedTimer m_clock;
    qint64 m_lastPump = 0; // work quicker than one interval never lets anything else run
    bool m_paused = false;
    bool m_cancelled = false;
    db::WatchedWork m_watching{this};
};

// Runs `work` watched by a WorkProgress over `owner`. The user's cancel ends the action silently
// (app::Abort), the progress window gone; other failures travel on.
template <class Work> decltype(auto) runWatched(QWidget *owner, Work &&work)
{
    try {
        WorkProgress progress(owner);
        return work();
    } catch (const db::DatabaseError &error) {
        if (db::isCancel(error))
            app::silentAbort();
        throw;
    }
}

} // namespace framework
