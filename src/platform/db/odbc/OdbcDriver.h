#pragma once

#include "../Driver.h"
#include "OdbcDataSource.h"

#include <functional>
#include <optional>

namespace db::odbc {

class OdbcConnection;

// Connections through the ODBC driver manager. A component's SERVER NAME is an alias that the data
// source resolver turns into a data source; USER NAME and PASSWORD go with the login. A driver made
// with a fallback passes the aliases the resolver does not know to it, so one driver name serves
// aliases of either kind.
class DB_EXPORT OdbcDriver : public Driver
{
public:
    using DataSourceResolver = std::function<std::optional<OdbcDataSource>(const QString &alias)>;
    // Runs on every new connection before it is handed out; may throw DatabaseError to refuse it.
    using ConnectionInitializer = std::function<void(OdbcConnection &, const ParamList &)>;

    explicit OdbcDriver(QString name = QStringLiteral("ODBC"), std::shared_ptr<Driver> fallback = {});
    QString name() const override { return m_name; }
    std::unique_ptr<DriverConnection> connect(const ParamList &params) override;

    static void setDataSourceResolver(DataSourceResolver resolver);
    static void addConnectionInitializer(ConnectionInitializer init);

private:
    QString m_name;
    std::shared_ptr<Driver> m_fallback;
};

// Registers "ODBC" and, unless a driver took that name first, "ORACLE" as the ODBC driver falling
// back to `embedded` for aliases that are not ODBC ones. Call it before the embedded driver
// registers itself; further calls do nothing.
DB_EXPORT void registerOdbcDriver(std::shared_ptr<Driver> embedded);

} // namespace db::odbc
