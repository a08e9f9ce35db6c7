#include "InstallationSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

namespace settings {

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
