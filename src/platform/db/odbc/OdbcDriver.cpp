#include "OdbcDriver.h"

#include "../DatabaseError.h"
#include "OdbcConnection.h"

#include <mutex>
#include <vector>

namespace db::odbc {

namespace {
OdbcDriver::DataSourceResolver &resolver()
{
    static OdbcDriver::DataSourceResolver instance;
    return instance;
}

std::vector<OdbcDriver::ConnectionInitializer> &initializers()
{
    static std::vector<OdbcDriver::ConnectionInitializer> list;
    return list;
}
} // namespace

OdbcDriver::OdbcDriver(QString name, std::shared_ptr<Driver> fallback)
    : m_name(std::move(name)), m_fallback(std::move(fallback))
{ }

void OdbcDriver::setDataSourceResolver(DataSourceResolver resolve)
{
    resolver() = std::move(resolve);
}

void OdbcDriver::addConnectionInitializer(ConnectionInitializer init)
{
    initializers().push_back(std::move(init));
}

std::unique_ptr<DriverConnection> OdbcDriver::connect(const ParamList &params)
{
    const QString alias = params.valueOr(QStringLiteral("SERVER NAME")).trimmed();
    const std::optional<OdbcDataSource> source = resolver() ? resolver()(alias) : std::nullopt;
    if (!source) {
        if (m_fallback)
            return m_fallback->connect(params);
        raiseOracleError(12154, QStringLiteral("TNS:could not resolve the connect identifier specified (%1 is no ODBC "
                                               "alias of the installation settings)")
                                    .arg(alias));
    }
    auto connection = std::make_unique<OdbcConnection>(
        *source, params.valueOr(QStringLiteral("USER NAME")).trimmed(), params.valueOr(QStringLiteral("PASSWORD")));
    for (const ConnectionInitializer &init : initializers())
        init(*connection, params);
    return connection;
}

void registerOdbcDriver(std::shared_ptr<Driver> embedded)
{
    static std::once_flag registered;
    std::call_once(registered, [&] {
        registerDriver(std::make_shared<OdbcDriver>());
        registerDriver(std::make_shared<OdbcDriver>(QStringLiteral("ORACLE"), std::move(embedded)));
    });
}

} // namespace db::odbc
