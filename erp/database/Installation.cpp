#include "Installation.h"

#include "Secrets.h"
#include "server/ServerDatabase.h"
#include "platform/db/DatabaseError.h"

#include <QDir>

namespace erp {

namespace {
// Missing secrets generated, the role password checked; true when any was there already.
bool completeSecrets(settings::InstallationSettings &installation, const QString &settingsPath)
{
    // It is sent unquoted after IDENTIFIED BY, so it must read as one word there.
    if (!installation.rolePassword.isEmpty() && !isPlainPassword(installation.rolePassword))
        throw settings::SettingsError(
            QStringLiteral("The role password in %1 must be a letter followed by letters, digits and '_'")
                .arg(settingsPath));
    const bool reused = !installation.rolePassword.isEmpty() || !installation.password.isEmpty();
    if (installation.rolePassword.isEmpty())
        installation.rolePassword = generateSecret(rolePasswordLength);
    if (installation.password.isEmpty())
        installation.password = generateSecret(userPasswordLength);
    if (installation.userName.isEmpty())
        installation.userName = QString::fromLatin1(kDefaultUser);
    return reused;
}
} // namespace

InstallationResult initializeServerInstallation(const QString &adminConnection, const QString &database,
    const QString &alias, Seed seed, const QString &from, const QString &settingsPath)
{
    InstallationResult result;
    settings::InstallationSettings &installation = result.settings;
    installation = settings::InstallationSettings::load(settingsPath);
    const settings::InstallationSettings before = installation;
    result.secretsReused = completeSecrets(installation, settingsPath);
    installation.serverAlias = alias;
    settings::InstallationSettings::OdbcAlias odbc;
    odbc.connection = server::connectionFor(adminConnection, database, true);
    odbc.dialect = settings::InstallationSettings::OdbcAlias::Dialect::PostgreSql;
    installation.setOdbcAlias(alias, odbc);
    installation.save(settingsPath);
    try {
        server::createServerDatabase(adminConnection, database, seed,
            {installation.userName, installation.password, installation.rolePassword}, from);
    } catch (...) {
        before.save(settingsPath);
        throw;
    }
    return result;
}

InstallationResult initializeInstallation(const QString &dir, Seed seed, const QString &settingsPath)
{
    const QString folder = QDir(dir).absolutePath();
    refuseExistingDatabase(folder); // before the settings are touched
    InstallationResult result;
    settings::InstallationSettings &installation = result.settings;
    installation = settings::InstallationSettings::load(settingsPath);
    const settings::InstallationSettings before = installation;

    result.secretsReused = completeSecrets(installation, settingsPath);
    if (installation.serverAlias.isEmpty())
        installation.serverAlias = QString::fromLatin1(kDefaultAlias);
    const std::optional<QString> previous = installation.folderForAlias(installation.serverAlias);
    if (previous && QDir(*previous).absolutePath() != folder)
        result.previousFolder = previous;
    installation.setAliasFolder(installation.serverAlias, folder);

    // The secrets are saved before the database keeps their digests, so they are never lost.
    installation.save(settingsPath);
    try {
        createDatabase(folder, seed, {installation.userName, installation.password, installation.rolePassword});
    } catch (...) {
        before.save(settingsPath);
        throw;
    }
    return result;
}

} // namespace erp
