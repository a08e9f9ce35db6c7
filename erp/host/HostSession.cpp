#include "HostSession.h"

#include "platform/db/Query.h"

#include <QDir>

namespace {
// An ODBC alias is the server's name as it stands; a folder is made absolute.
QString serverName(const QString &databaseFolder, const settings::InstallationSettings &settings)
{
    return settings.odbcAlias(databaseFolder) ? databaseFolder : QDir(databaseFolder).absolutePath();
}
} // namespace

HostSession::HostSession(const QString &databaseFolder, settings::InstallationSettings settings)
    : m_folder(serverName(databaseFolder, settings)),
      m_settings(std::move(settings)),
      m_database(std::make_unique<db::Database>())
{
    m_database->setObjectName(QStringLiteral("HostDatabase"));
    m_database->setDatabaseName(QStringLiteral("ERP_HOST"));
    // The host's own session: its login alone; the plug-in's connection sequence is the plug-in's.
    m_database->setParams(db::ParamList({QStringLiteral("SERVER NAME=") + m_folder,
        QStringLiteral("USER NAME=") + m_settings.userName, QStringLiteral("PASSWORD=") + m_settings.password}));
    m_database->open();
}

void HostSession::writeParameterRows(const QString &language)
{
    // The server alias when the installation names this folder by one, else the folder itself.
    QString server = m_folder;
    if (const auto aliased = m_settings.folderForAlias(m_settings.serverAlias);
        aliased && QDir(*aliased).absolutePath() == m_folder)
        server = m_settings.serverAlias;

    const QList<std::pair<QString, QString>> rows = {
        {QStringLiteral("SERVER NAME"), server},
        {QStringLiteral("USER NAME"), m_settings.userName},
        {QStringLiteral("PASSWORD"), m_settings.password},
        {QStringLiteral("NET PROTOCOL"), QStringLiteral("TNS")},
        {QStringLiteral("SQLPASSTHRU MODE"), QStringLiteral("SHARED AUTOCOMMIT")},
        {QStringLiteral("LANGUAGE"), language},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(m_company)},
    };
    db::Query query;
    query.setDatabase(m_database.get());
    query.setSql(QStringLiteral("delete orvel.orvel_session where name like '*BDE*%'"));
    query.execSql();
    query.setSql(QStringLiteral("insert into orvel.orvel_session (name, c_value, n_value) values (:name, :value, :n)"));
    int order = 0;
    for (const auto &[name, value] : rows) {
        query.paramByName(QStringLiteral("name")).setAsString(QStringLiteral("*BDE*") + name);
        query.paramByName(QStringLiteral("value")).setAsString(value);
        query.paramByName(QStringLiteral("n")).setAsInteger(++order);
        query.execSql();
    }
}

int HostSession::parameterRowsLeft()
{
    db::Query query;
    query.setDatabase(m_database.get());
    query.setSql(QStringLiteral("select count(*) from orvel.orvel_session where name like '*BDE*%'"));
    query.open();
    return int(query.field(0).asInteger());
}
