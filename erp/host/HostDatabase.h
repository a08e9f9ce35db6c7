#pragma once

#include "platform/settings/InstallationSettings.h"

#include <QString>
#include <optional>

// The development database folder the host opens: `requested` when it is one or when it is an
// alias that the installation's settings map to one, or an ODBC alias of the settings (returned as
// it stands); without a request, the folder of the
// installation's server alias. Never creates a database (scripts/demo and erp-db init do); throws
// std::runtime_error saying what it could not open.
QString hostDatabaseFolder(const std::optional<QString> &requested, const settings::InstallationSettings &installation);
