#include "LongWork.h"

#include "DatabaseError.h"

#include <QLocale>

namespace db {

namespace {
thread_local WorkWatcher *currentWatcher = nullptr;
} // namespace

WorkWatcher::~WorkWatcher() = default;

WatchedWork::WatchedWork(WorkWatcher *watcher) : m_previous(currentWatcher)
{
    currentWatcher = watcher;
}

WatchedWork::~WatchedWork()
{
    currentWatcher = m_previous;
}

PausedWork::PausedWork() : m_watcher(currentWatcher)
{
    if (m_watcher)
        m_watcher->setPaused(true);
}

PausedWork::~PausedWork()
{
    if (m_watcher)
        m_watcher->setPaused(false);
}

QString describeWork(const char *what, qint64 done, qint64 total)
{
    QString text = QString::fromUtf8(what);
    const QLocale locale;
    text.replace(QLatin1String("%1"), locale.toString(done));
    text.replace(QLatin1String("%2"), locale.toString(total));
    return text;
}

bool workWatched() noexcept
{
    return currentWatcher != nullptr;
}

bool workMayGoOn(const char *what, qint64 done, qint64 total) noexcept
{
    if (!currentWatcher)
        return true;
    try {
        return currentWatcher->keepGoing(what, done, total);
    } catch (...) {
        return false;
    }
}

void reportWork(const char *what, qint64 done, qint64 total)
{
    if (currentWatcher && !currentWatcher->keepGoing(what, done, total))
        raiseCancelled();
}

void raiseCancelled()
{
    raiseOracleError(cancelledCode, QStringLiteral("user requested cancel of current operation"));
}

bool isCancel(const std::exception &error) noexcept
{
    const auto *database = dynamic_cast<const DatabaseError *>(&error);
    return database && database->oracleCode() == cancelledCode;
}

} // namespace db
