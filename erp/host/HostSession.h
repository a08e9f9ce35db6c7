#pragma once

#include "platform/db/Database.h"
#include "platform/settings/InstallationSettings.h"

#include <QString>
#include <memory>

// The host's own open session on the development database, and the parameter rows it leaves in the
// session table for the plug-in.
class HostSession
{
public:
    // Logs in to the database folder with the installation's user; throws db::DatabaseError.
    HostSession(const QString &databaseFolder, settings::InstallationSettings settings);

    db::Database &database() { return *m_database; }
    db::DBHandle handle() const { return m_database->handle(); }

    // The session's company, as the login chose it (logInAsTheErp); 1 until then.
    int company() const { return m_company; }
    void setCompany(int company) { m_company = company; }

    // Writes the "*BDE*" rows (connection parameters, LANGUAGE, DEFAULT COMPANY: the session's
    // company), replacing any left.
    void writeParameterRows(const QString &language);
    // How many "*BDE*" rows are still in the session table.
    int parameterRowsLeft();

private:
    QString m_folder;
    settings::InstallationSettings m_settings;
    std::unique_ptr<db::Database> m_database;
    int m_company = 1;
};
