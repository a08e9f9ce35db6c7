#pragma once

#include "DevDatabase.h"

#include "platform/settings/InstallationSettings.h"

#include <QString>

namespace erp {

struct InstallationResult
{
    settings::InstallationSettings settings;
    bool secretsReused = false;
    std::optional<QString> previousFolder; // where the alias pointed before, when elsewhere
};

// Creates a development database in `dir` and makes it the installation's: the role and user
// passwords are generated unless the settings file already has them, the server alias is pointed
// at `dir`, and the file is saved (owner only) before the database keeps the passwords' digests.
// On failure the settings file is put back as it was. Throws settings::SettingsError or
// db::DatabaseError.
InstallationResult initializeInstallation(
    const QString &dir, Seed seed, const QString &settingsPath = settings::InstallationSettings::defaultPath());

// The same on a PostgreSQL server (see server/ServerDatabase.h): the database `database` is made
// there through the administrator's ODBC connection string, and the alias `alias` (an ODBC alias
// translated to PostgreSQL's dialect) becomes the server alias. The administrator's connection is
// not kept. The rows are those of the development database folder `from` when given.
InstallationResult initializeServerInstallation(const QString &adminConnection, const QString &database,
    const QString &alias, Seed seed, const QString &from,
    const QString &settingsPath = settings::InstallationSettings::defaultPath());

inline constexpr char kDefaultUser[] = "ORVEL";
inline constexpr char kDefaultAlias[] = "ORVEL_DEV";

} // namespace erp
