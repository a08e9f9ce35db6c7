#pragma once

#include "DbExport.h"
#include "Driver.h"
#include "ParamList.h"
#include "Session.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace db {

class Query;

// A database component: a name that queries refer to, a driver, a parameter list and one of three
// states. Its own connection is opened on demand with the parameter list then in force and runs
// the after-connect hook; an adopted handle belongs to someone else and is only let go.
class DB_EXPORT Database : public QObject
{
    Q_OBJECT
public:
    enum class State { Closed, AdoptedHandle, OwnConnection };
    using AfterConnect = std::function<void(Database &)>;

    explicit Database(QObject *parent = nullptr, Session &session = Session::defaultSession());
    ~Database() override;

    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &name);
    QString driverName() const { return m_driverName; }
    void setDriverName(const QString &name) { m_driverName = name; }
    ParamList &params() { return m_params; }
    const ParamList &params() const { return m_params; }
    void setParams(const ParamList &params) { m_params = params; }
    void setAfterConnect(AfterConnect hook) { m_afterConnect = std::move(hook); }
    Session &session() const { return m_session; }

    State state() const { return m_state; }
    bool connected() const { return m_state != State::Closed; }
    // Opens an own connection (no-op when connected). Throws DatabaseError; a failing after-connect
    // hook closes the connection again, so the next attempt runs the whole sequence anew.
    void open();
    // Closes every attached dataset, then lets an adopted handle go or closes an own connection.
    void close();
    void closeDataSets();
    // The current connection's handle (an own connection's too), or nullptr when closed.
    DBHandle handle() const { return m_handle; }
    // Adopts a connection of this component's session without logging in; nullptr just closes.
    // Throws DatabaseError "Database handle owned by a different session" otherwise, left closed.
    void setHandle(DBHandle handle);

    // The live connection, opening an own one when closed.
    DriverConnection &connection();

private:
    friend class Query;
    void attach(Query *query);
    void detach(Query *query);

    Session &m_session;
    QString m_databaseName;
    QString m_driverName = QStringLiteral("ORACLE");
    ParamList m_params;
    AfterConnect m_afterConnect;
    State m_state = State::Closed;
    DBHandle m_handle = nullptr;
    std::unique_ptr<DriverConnection> m_ownConnection;
    std::vector<Query *> m_queries;
};

} // namespace db
