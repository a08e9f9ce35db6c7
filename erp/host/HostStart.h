#pragma once

#include "HostSession.h"
#include "PluginLibrary.h"

#include <QString>
#include <memory>
#include <optional>

struct HostOptions
{
    std::optional<QString> database; // --db; the installation's server alias when none
    QString language = QStringLiteral("1");
    std::optional<QString> company; // --company; the settings' default, else the first permitted
    QString pluginPath = PluginLibrary::defaultPath();
};

// The host once it is up, as the ERP starts: logged in (role, NLS settings, company), its "*BDE*"
// rows written, the plug-in loaded and given the session (DBSync).
struct StartedHost
{
    std::unique_ptr<HostSession> session;
    std::unique_ptr<PluginLibrary> plugin; // declared last: unloaded before the session closes
};

// Throws std::runtime_error, settings::SettingsError or db::DatabaseError saying what failed.
StartedHost startHost(const HostOptions &options);
