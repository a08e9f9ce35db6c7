#pragma once

#include "platform/settings/InstallationSettings.h"

#include <QString>

namespace db {
class Database;
}

namespace erp {

// Sets a database component up to log in the way the plug-in's own connection does: SERVER NAME
// (a folder or an alias), the installation's user and password, DEFAULT COMPANY when given, and the
// plug-in's after-connect sequence with the installation's role password.
void configureOwnConnection(db::Database &database, const QString &server,
    const settings::InstallationSettings &installation, const QString &defaultCompany = QString());

} // namespace erp
