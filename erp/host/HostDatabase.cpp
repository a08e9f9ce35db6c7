#include "HostDatabase.h"

#include "erp/database/DevDatabase.h"

#include <QDir>
#include <stdexcept>

namespace {
[[noreturn]] void refuseDatabase(const QString &message)
{
    throw std::runtime_error(
        (message + QStringLiteral("; scripts/demo or erp-db init DIR creates a development database")).toStdString());
}
} // namespace

QString hostDatabaseFolder(const std::optional<QString> &requested, const settings::InstallationSettings &installation)
{
    const QString name = requested.value_or(installation.serverAlias);
    if (name.isEmpty())
        refuseDatabase(QStringLiteral("no database given (--db) and the installation settings %1 name no server alias")
                   .arg(settings::InstallationSettings::defaultPath()));
    if (installation.odbcAlias(name))
        return name; // reached through ODBC: the driver says at login what it cannot reach
    if (erp::isDevelopmentDatabase(name))
        return QDir(name).absolutePath();
    if (const std::optional<QString> folder = installation.folderForAlias(name)) {
        if (erp::isDevelopmentDatabase(*folder))
            return QDir(*folder).absolutePath();
        refuseDatabase(QStringLiteral("the alias %1 names %2, which is not a development database").arg(name, *folder));
    }
    refuseDatabase(QStringLiteral("%1 is neither a development database folder nor an alias of the installation settings")
               .arg(name));
}
