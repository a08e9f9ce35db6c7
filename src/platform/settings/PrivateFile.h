#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace settings {

struct PrivateFileContent
{
    QByteArray bytes;
    bool exposed = false; // group or others have any permission on it
};

// Settings files are small; anything bigger is not one.
inline constexpr qint64 maxSettingsFileBytes = 1024 * 1024;

// Reads `path` when it is a regular file (or a link to one) of at most maxSettingsFileBytes;
// std::nullopt when nothing is there. A device, a pipe, a folder or a bigger file throws
// SettingsError without being read, so it can neither block nor fill the memory.
std::optional<PrivateFileContent> readSettingsFile(const QString &path);

} // namespace settings
