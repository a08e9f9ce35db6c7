#include "Installation.h"

#include "Secrets.h"
#include "platform/db/DatabaseError.h"

#include <QDir>

namespace erp {

InstallationResult initializeInstallation(const QString &dir, Seed seed, const QString &settingsPath)
{
    const QString folder = QDir(dir).absolutePath();
    refuseExistingDatabase(folder); // before the settings are touched
    InstallationResult result;
    settings::InstallationSettings &installation = result.settings;
    installation = settings::InstallationSettings::load(settingsPath);
    const settings::InstallationSettings before = installation;

    // It is sent unquoted after IDENTIFIED BY, so it must read as one word there.
    if (!installation.rolePassword.isEmpty() && !isPlainPassword(installation.rolePassword))
        throw settings::SettingsError(
            QStringLiteral("The role password in %1 must be a letter followed by letters, digits and '_'")
                .arg(settingsPath));
    result.secretsReused = !installation.rolePassword.isEmpty() || !installation.password.isEmpty();
    if (installation.rolePassword.isEmpty())
        installation.rolePassword = generateSecret(rolePasswordLength);
    if (installation.password.isEmpty())
        installation.password = generateSecret(userPasswordLength);
    if (installation.userName.isEmpty())
        installation.userName = QString::fromLatin1(kDefaultUser);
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
