#include "PrivateFile.h"

#include "InstallationSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace settings {

namespace {

[[noreturn]] void refuseKind(const QString &path)
{
    throw SettingsError(QStringLiteral("The settings file %1 is not a regular file").arg(path));
}

[[noreturn]] void refuseSize(const QString &path)
{
    throw SettingsError(
        QStringLiteral("The settings file %1 is larger than %2 bytes").arg(path).arg(maxSettingsFileBytes));
}

[[noreturn]] void refuseRead(const QString &path)
{
    throw SettingsError(QStringLiteral("Cannot read the settings file %1").arg(path));
}

#ifdef Q_OS_UNIX
// The checks look at the file opened, not at the name, so nothing can be swapped in between.
std::optional<PrivateFileContent> readOpened(const QString &path)
{
    // Without O_NONBLOCK, opening a pipe would wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        refuseRead(path);
    }
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat status = {};
    if (::fstat(fd, &status) != 0)
        refuseRead(path);
    if (!S_ISREG(status.st_mode))
        refuseKind(path);
    if (status.st_size > maxSettingsFileBytes)
        refuseSize(path);
    PrivateFileContent content;
    content.exposed = (status.st_mode & (S_IRWXG | S_IRWXO)) != 0;
    content.bytes.resize(qsizetype(maxSettingsFileBytes) + 1);
    qsizetype total = 0;
    while (total < content.bytes.size()) {
        const ssize_t got = ::read(fd, content.bytes.data() + total, size_t(content.bytes.size() - total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            refuseRead(path);
        if (got == 0)
            break;
        total += got;
    }
    if (total > maxSettingsFileBytes)
        refuseSize(path); // it grew after the check
    content.bytes.truncate(total);
    return content;
}
#else
std::optional<PrivateFileContent> readOpened(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    if (!info.isFile())
        refuseKind(path);
    if (info.size() > maxSettingsFileBytes)
        refuseSize(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        refuseRead(path);
    PrivateFileContent content;
    content.bytes = file.read(maxSettingsFileBytes + 1);
    if (content.bytes.size() > maxSettingsFileBytes)
        refuseSize(path);
    return content;
}
#endif

} // namespace

std::optional<PrivateFileContent> readSettingsFile(const QString &path)
{
    return readOpened(path);
}

void writePrivateFile(const QString &path, const QByteArray &content)
{
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder))
            throw SettingsError(QStringLiteral("Cannot create the folder %1").arg(folder));
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Created with owner-only permissions from the start, so no other user can ever open it.
    const QString temporary = QStringLiteral("%1/.%2.%3.tmp")
                                  .arg(folder, target.fileName())
                                  .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw SettingsError(QStringLiteral("Cannot write the settings file %1").arg(path));
    const bool written = file.write(content) == content.size() && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        QFile::remove(temporary);
        throw SettingsError(QStringLiteral("Cannot write the settings file %1").arg(path));
    }
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(temporary.toStdU16String()),
        std::filesystem::path(target.absoluteFilePath().toStdU16String()), error);
    if (error) {
        QFile::remove(temporary);
        throw SettingsError(QStringLiteral("Cannot replace the settings file %1").arg(path));
    }
}

} // namespace settings
