#pragma once

// A full disk on demand, without touching the machine's own mounts: a child process with a private
// mount table (and, without root, its own user namespace) mounts a 64 KiB memory file system.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace smallfs {

inline bool writeProc(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY);
    const bool ok = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// In a child of its own, with a private mount table (and, without root, a user namespace): a
// 64 KiB memory file system on `folder`. Runs `work` there and sends back what it returns.
// "SKIP: ..." when the system allows no such namespace.
inline QString inSmallFileSystem(const QString &folder, const std::function<QString()> &work)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("SKIP: no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const auto answer = [&](const QString &text) {
            const QByteArray bytes = text.toUtf8();
            [[maybe_unused]] const ssize_t sent = ::write(channel[1], bytes.constData(), size_t(bytes.size()));
            ::_exit(0);
        };
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (uid != 0) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                answer(QStringLiteral("SKIP: no user namespace"));
            writeProc("/proc/self/setgroups", "deny");
            if (!writeProc("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1")
                || !writeProc("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
                answer(QStringLiteral("SKIP: no id map"));
        } else if (::unshare(CLONE_NEWNS) != 0) {
            answer(QStringLiteral("SKIP: no mount namespace"));
        }
        // Nothing mounted here reaches the machine's own mount table.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("r206-test", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
            answer(QStringLiteral("SKIP: cannot mount a memory file system"));
        answer(work());
    }
    ::close(channel[1]);
    QByteArray received;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0)
        received.append(buffer, n);
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return QString::fromUtf8(received);
}

} // namespace smallfs
