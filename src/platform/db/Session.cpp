#include "Session.h"

#include "Database.h"

#include <algorithm>

namespace db {

Session::Session() = default;

Session::~Session() = default;

Session &Session::defaultSession()
{
    static Session session;
    return session;
}

bool Session::ownsHandle(DBHandle handle) const
{
    return handle && connectionOf(handle) != nullptr;
}

Database *Session::findDatabase(const QString &databaseName) const
{
    for (Database *database : m_databases)
        if (database->databaseName().compare(databaseName, Qt::CaseInsensitive) == 0)
            return database;
    return nullptr;
}

// The handle is the connection's address, but it is only ever dereferenced after this session
// confirmed it knows it.
DBHandle Session::registerConnection(DriverConnection *connection)
{
    m_connections.push_back(connection);
    return reinterpret_cast<DBHandle>(connection);
}

void Session::unregisterConnection(DBHandle handle)
{
    std::erase(m_connections, reinterpret_cast<DriverConnection *>(handle));
}

DriverConnection *Session::connectionOf(DBHandle handle) const
{
    const auto *wanted = reinterpret_cast<DriverConnection *>(handle);
    const auto it = std::find(m_connections.begin(), m_connections.end(), wanted);
    return it == m_connections.end() ? nullptr : *it;
}

void Session::registerDatabase(Database *database)
{
    if (std::find(m_databases.begin(), m_databases.end(), database) == m_databases.end())
        m_databases.push_back(database);
}

void Session::unregisterDatabase(Database *database)
{
    std::erase(m_databases, database);
}

} // namespace db
