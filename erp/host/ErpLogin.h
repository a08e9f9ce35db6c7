#pragma once

#include "platform/settings/InstallationSettings.h"

#include <QString>
#include <optional>

namespace db {
class Database;
}

// What the ERP's login leaves in its session before a plug-in adopts it: the application role
// enabled with the installation's role password, the NLS settings set, and one company made the
// session's company. The company is `requestedCompany` (the host's --company) when given, else the
// settings' [host] default_company, else the first company the user may use.
//
// Returns the company. Throws std::runtime_error saying which company cannot be used and why (not a
// company code, no such company, one the user may not use, none the user may use), and
// db::DatabaseError for the database's own refusals (the role password never in its text).
int logInAsTheErp(db::Database &database, const settings::InstallationSettings &installation,
    const std::optional<QString> &requestedCompany);
