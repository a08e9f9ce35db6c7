#include "Database.h"

#include "DatabaseError.h"
#include "Query.h"

#include <algorithm>

namespace db {

Database::Database(QObject *parent, Session &session) : QObject(parent), m_session(session) { }

Database::~Database()
{
    close();
    for (Query *query : std::vector<Query *>(m_queries))
        query->databaseClosing();
    m_session.unregisterDatabase(this);
}

void Database::setDatabaseName(const QString &name)
{
    if (name == m_databaseName)
        return;
    if (connected())
        throw DatabaseError(QStringLiteral("Cannot change the name of an open database"));
    if (Database *other = m_session.findDatabase(name); other && other != this)
        throw DatabaseError(QStringLiteral("Duplicate database name '%1'").arg(name));
    m_session.unregisterDatabase(this);
    m_databaseName = name;
    if (!name.isEmpty())
        m_session.registerDatabase(this);
}

void Database::open()
{
    if (connected())
        return;
    const std::shared_ptr<Driver> driver = findDriver(m_driverName);
    if (!driver)
        throw DatabaseError(QStringLiteral("Driver '%1' not found").arg(m_driverName));
    m_ownConnection = driver->connect(m_params);
    m_handle = m_session.registerConnection(m_ownConnection.get());
    m_state = State::OwnConnection;
    if (!m_afterConnect)
        return;
    try {
        m_afterConnect(*this);
    } catch (...) {
        close();
        throw;
    }
}

void Database::closeDataSets()
{
    for (Query *query : std::vector<Query *>(m_queries))
        query->close();
}

void Database::close()
{
    closeDataSets();
    if (m_state == State::OwnConnection) {
        m_session.unregisterConnection(m_handle);
        m_ownConnection.reset();
    }
    m_handle = nullptr;
    m_state = State::Closed;
}

void Database::setHandle(DBHandle handle)
{
    close();
    if (!handle)
        return;
    if (!m_session.ownsHandle(handle))
        throw DatabaseError(QStringLiteral("Database handle owned by a different session"));
    m_handle = handle;
    m_state = State::AdoptedHandle;
}

DriverConnection &Database::connection()
{
    if (m_state == State::OwnConnection && m_ownConnection->lost()) {
        // Log in again, after-connect sequence included; the rows open queries hold stay theirs.
        m_session.unregisterConnection(m_handle);
        m_ownConnection.reset();
        m_handle = nullptr;
        m_state = State::Closed;
    }
    if (m_state == State::Closed)
        open();
    if (m_state == State::OwnConnection)
        return *m_ownConnection;
    if (DriverConnection *adopted = m_session.connectionOf(m_handle)) {
        if (adopted->lost())
            throw DatabaseError(
                QStringLiteral("The connection of the adopted database handle was lost; its owner must connect again"));
        return *adopted;
    }
    // The owner closed the connection behind our back: forget it rather than use a dead handle.
    close();
    throw DatabaseError(QStringLiteral("Database handle is no longer valid"));
}

void Database::attach(Query *query)
{
    if (std::find(m_queries.begin(), m_queries.end(), query) == m_queries.end())
        m_queries.push_back(query);
}

void Database::detach(Query *query)
{
    std::erase(m_queries, query);
}

} // namespace db
