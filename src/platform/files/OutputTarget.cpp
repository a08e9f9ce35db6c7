#include "OutputTarget.h"

#include "OutputError.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace files {

namespace {

// As the kernel's own limit on links followed in one path.
constexpr int maxLinks = 40;

QString temporaryStem(const QString &resolved)
{
    return QLatin1Char('.') + QFileInfo(resolved).fileName() + QStringLiteral("~r206-");
}

QString kindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

// Whether a process with this id still runs (one we may not signal runs too).
bool processRuns(qint64 pid)
{
    if (pid <= 0 || pid != qint64(pid_t(pid)))
        return true; // not a name we made: leave it
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

} // namespace

QString systemErrorText(int error)
{
    return QString::fromStdString(std::generic_category().message(error));
}

QString resolvedOutputPath(const QString &path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int links = 0;; ++links) {
        const QByteArray native = QFile::encodeName(current);
        struct stat info;
        if (::lstat(native.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        if (links == maxLinks)
            throw OutputError(QStringLiteral("Cannot write '%1': %2").arg(path, systemErrorText(ELOOP)));
        QByteArray target(qsizetype(info.st_size > 0 ? info.st_size : 255) + 1, Qt::Uninitialized);
        const ssize_t size = ::readlink(native.constData(), target.data(), size_t(target.size()));
        if (size < 0)
            throw OutputError(QStringLiteral("Cannot write '%1': %2").arg(path, systemErrorText(errno)));
        target.truncate(size);
        const QString next = QFile::decodeName(target);
        // A relative link is read from the link's own folder; ".." is left to the system, which
        // knows whether the folder before it is itself a link.
        current = QDir::isAbsolutePath(next) ? next : QFileInfo(current).path() + QLatin1Char('/') + next;
    }
}

void checkOutputTarget(const QString &resolved, const QString &shownName)
{
    const QByteArray native = QFile::encodeName(resolved);
    struct stat info;
    if (::stat(native.constData(), &info) != 0) {
        if (errno != ENOENT)
            throw OutputError(QStringLiteral("Cannot write '%1': %2").arg(shownName, systemErrorText(errno)));
        const QFileInfo folder(QFileInfo(resolved).path());
        if (!folder.isDir())
            throw OutputError(QStringLiteral("The folder of '%1' does not exist").arg(shownName));
        return;
    }
    if (S_ISDIR(info.st_mode))
        throw OutputError(QStringLiteral("'%1' is a folder").arg(shownName));
    if (!S_ISREG(info.st_mode))
        throw OutputError(QStringLiteral("'%1' is %2, not a file: nothing was written to it")
                              .arg(shownName, kindOf(info.st_mode)));
    // The superuser may write anything: a file nobody may write is read-only for it as well.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(native.constData(), W_OK) != 0)
        throw OutputError(QStringLiteral("'%1' is read-only: nothing was written to it").arg(shownName));
}

QString temporaryNameFor(const QString &resolved, quint32 random)
{
    return QFileInfo(resolved).path() + QLatin1Char('/') + temporaryStem(resolved)
        + QStringLiteral("%1-%2.tmp").arg(qint64(::getpid())).arg(random, 8, 16, QLatin1Char('0'));
}

int removeStaleTemporaries(const QString &resolved)
{
    const QString stem = temporaryStem(resolved);
    const QDir folder(QFileInfo(resolved).path());
    int removed = 0;
    const QStringList names
        = folder.entryList({stem + QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        // ".NAME~r206-" PID "-" 8 hex digits ".tmp"
        const QString rest = name.mid(stem.size());
        const qsizetype dash = rest.indexOf(QLatin1Char('-'));
        bool ok = false;
        const qint64 pid = dash > 0 ? rest.left(dash).toLongLong(&ok) : 0;
        if (!ok || rest.size() != dash + 1 + 8 + 4 || pid == qint64(::getpid()) || processRuns(pid))
            continue;
        const QByteArray native = QFile::encodeName(folder.filePath(name));
        struct stat info;
        if (::lstat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        if (::unlink(native.constData()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace files
