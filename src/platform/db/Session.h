#pragma once

#include "DbExport.h"

#include <QString>
#include <memory>
#include <vector>

namespace db {

class Database;
class DriverConnection;

// The opaque connection handle that a host hands to a plug-in.
using DBHandle = struct DBHandleTag *;

// Knows every connection opened in it and every database component that names it. The default
// session is process-wide; a handle is adoptable only by a component of the session that opened it.
class DB_EXPORT Session
{
public:
    Session();
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    static Session &defaultSession();

    bool ownsHandle(DBHandle handle) const;
    // The component registered under that database name, or nullptr.
    Database *findDatabase(const QString &databaseName) const;

private:
    friend class Database;
    DBHandle registerConnection(DriverConnection *connection);
    void unregisterConnection(DBHandle handle);
    DriverConnection *connectionOf(DBHandle handle) const;
    void registerDatabase(Database *database);
    void unregisterDatabase(Database *database);

    std::vector<DriverConnection *> m_connections;
    std::vector<Database *> m_databases;
};

} // namespace db
