#include "OwnConnection.h"

#include "platform/db/Database.h"
#include "plugin/session/AfterConnectSequence.h"

namespace erp {

void configureOwnConnection(db::Database &database, const QString &server,
    const settings::InstallationSettings &installation, const QString &defaultCompany)
{
    QStringList lines{QStringLiteral("SERVER NAME=") + server, QStringLiteral("USER NAME=") + installation.userName,
        QStringLiteral("PASSWORD=") + installation.password};
    if (!defaultCompany.isEmpty())
        lines << QStringLiteral("DEFAULT COMPANY=") + defaultCompany;
    database.setParams(db::ParamList(lines));
    const QString rolePassword = installation.rolePassword;
    database.setAfterConnect(
        [rolePassword](db::Database &connected) { plugin::runAfterConnectSequence(connected, rolePassword); });
}

} // namespace erp
