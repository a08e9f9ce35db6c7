#pragma once

#include "platform/settings/InstallationSettings.h"

#include <QString>

namespace db {
class Database;
}

namespace session {

// What the plug-in's own connection logs in with.
struct OwnLogin
{
    QString server; // SERVER NAME: a folder or an alias
    QString user;
    QString password;
    QString rolePassword;
    QString defaultCompany; // DEFAULT COMPANY; empty leaves the parameter out
};

// Sets a database component up to log in the way the plug-in's own connection does: the login's
// parameters and the after-connect sequence (runAfterConnectSequence) with its role password.
void configureOwnConnection(db::Database &database, const OwnLogin &login);

// The same with the installation's user, password and role password.
void configureOwnConnection(db::Database &database, const QString &server,
    const settings::InstallationSettings &installation, const QString &defaultCompany = QString());

} // namespace session
