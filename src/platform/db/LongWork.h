#pragma once

// Long work (a statement, a report's layout, a file being written) tells the watcher of its thread how
// far it got, now and then; the watcher shows it and may ask the work to stop. A stopped piece of work
// ends with the cancel error, Oracle's answer to a cancelled call, whatever layer it was in.

#include "DbExport.h"

#include <QString>
#include <exception>

namespace db {

// ORA-01013: user requested cancel of current operation.
inline constexpr int cancelledCode = 1013;

class DB_EXPORT WorkWatcher
{
public:
    virtual ~WorkWatcher();
    // `what` says the step (UTF-8, static; see describeWork); `done` of `total` units, total 0 when not
    // known. Called
    // often, so cheap unless it chooses to act. Returns false to stop the work; once false, false
    // ever after.
    virtual bool keepGoing(const char *what, qint64 done, qint64 total) = 0;
    // The work waits for the user elsewhere (a dialog of its own): the watcher steps aside until
    // resumed.
    virtual void setPaused(bool paused) { Q_UNUSED(paused); }
};

// Makes `watcher` the current thread's watcher while it lives; the previous one comes back after.
class DB_EXPORT WatchedWork
{
public:
    explicit WatchedWork(WorkWatcher *watcher);
    ~WatchedWork();
    WatchedWork(const WatchedWork &) = delete;
    WatchedWork &operator=(const WatchedWork &) = delete;

private:
    WorkWatcher *m_previous;
};

// Pauses the current watcher, if any, while it lives.
class DB_EXPORT PausedWork
{
public:
    PausedWork();
    ~PausedWork();
    PausedWork(const PausedWork &) = delete;
    PausedWork &operator=(const PausedWork &) = delete;

private:
    WorkWatcher *m_watcher;
};

// The text of a step: `what` with "%1" standing for `done` and "%2" for `total`, grouped in thousands
// as the current locale writes them ("Gravando linhas: %1 de %2").
DB_EXPORT QString describeWork(const char *what, qint64 done, qint64 total);

DB_EXPORT bool workWatched() noexcept;
// Tells the watcher; raises the cancel error when it asks to stop. Nothing when no one watches.
DB_EXPORT void reportWork(const char *what, qint64 done = 0, qint64 total = 0);
// The same without raising, for callbacks of C libraries: false when the work is to stop. A watcher
// that fails counts as one asking to stop.
DB_EXPORT bool workMayGoOn(const char *what, qint64 done = 0, qint64 total = 0) noexcept;

[[noreturn]] DB_EXPORT void raiseCancelled();
// True for the cancel error (of any driver).
DB_EXPORT bool isCancel(const std::exception &error) noexcept;

} // namespace db
