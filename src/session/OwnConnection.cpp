#include "OwnConnection.h"

#include "AfterConnectSequence.h"
#include "platform/db/Database.h"

namespace session {

void configureOwnConnection(db::Database &database, const OwnLogin &login)
{
    QStringList lines{QStringLiteral("SERVER NAME=") + login.server, QStringLiteral("USER NAME=") + login.user,
        QStringLiteral("PASSWORD=") + login.password};
    if (!login.defaultCompany.isEmpty())
        lines << QStringLiteral("DEFAULT COMPANY=") + login.defaultCompany;
    database.setParams(db::ParamList(lines));
    const QString rolePassword = login.rolePassword;
    database.setAfterConnect(
        [rolePassword](db::Database &connected) { runAfterConnectSequence(connected, rolePassword); });
}

void configureOwnConnection(db::Database &database, const QString &server,
    const settings::InstallationSettings &installation, const QString &defaultCompany)
{
    configureOwnConnection(database,
        OwnLogin{server, installation.userName, installation.password, installation.rolePassword, defaultCompany});
}

} // namespace session
