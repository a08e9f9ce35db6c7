#include "ConfiguredParameters.h"

#include "platform/settings/InstallationSettings.h"

namespace plugin {

db::ParamList configuredParameters()
{
    settings::InstallationSettings installation;
    try {
        installation = settings::InstallationSettings::load();
    } catch (const settings::SettingsError &) {
        // An unreadable settings file leaves the values empty; the login then fails with a clear error.
    }
    const auto line
        = [](const char *name, const QString &value) { return QString::fromLatin1(name) + QLatin1Char('=') + value; };
    return db::ParamList({
        line("SERVER NAME", installation.serverAlias),
        line("NET PROTOCOL", QStringLiteral("TNS")),
        line("OPEN MODE", QStringLiteral("READ/WRITE")),
        line("SCHEMA CACHE SIZE", QStringLiteral("8")),
        line("LANGDRIVER", QStringLiteral("BLLT1PT0")),
        line("SQLQRYMODE", QStringLiteral("SERVER")),
        line("SQLPASSTHRU MODE", QStringLiteral("SHARED AUTOCOMMIT")),
        line("SCHEMA CACHE TIME", QStringLiteral("-1")),
        line("MAX ROWS", QStringLiteral("-1")),
        line("BATCH COUNT", QStringLiteral("200")),
        line("ENABLE SCHEMA CACHE", QStringLiteral("FALSE")),
        line("SCHEMA CACHE DIR", QString()),
        line("ENABLE BCD", QStringLiteral("FALSE")),
        line("ENABLE INTEGERS", QStringLiteral("FALSE")),
        line("LIST SYNONYMS", QStringLiteral("NONE")),
        line("ROWSET SIZE", QStringLiteral("20")),
        line("BLOBS TO CACHE", QStringLiteral("6144")),
        line("BLOB SIZE", QStringLiteral("8192")),
        line("USER NAME", installation.userName),
        line("PASSWORD", installation.password),
        line("DEFAULT COMPANY", QStringLiteral("1")),
    });
}

} // namespace plugin
