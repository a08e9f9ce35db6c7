#pragma once

#include "platform/settings/InstallationSettings.h"

#include <QString>

// The host's default database: a demo development database in the user's data folder, created
// and seeded on first run.
QString defaultDemoFolder();
// Creates the demo database in `folder` when it is not one yet; returns the installation settings.
settings::InstallationSettings ensureDemoDatabase(const QString &folder);
