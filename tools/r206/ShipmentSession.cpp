#include "ShipmentSession.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "reports/r206/R206Queries.h"
#include "session/DatabaseName.h"

namespace r206tool {

int runShipmentCommand(const QString &usage, toolframe::Streams io, const QString &problem,
    const ShipmentOptions &options, const std::function<int()> &run)
{
    return toolframe::runCommand({QStringLiteral("r206"), usage}, io, problem, [&] {
        db::Database database;
        toolframe::connectAsPlugin(database, options.database, QString::number(options.company));
        return run();
    });
}

void openShipmentRows(db::Query &query, const ShipmentOptions &options)
{
    query.setDatabaseName(session::kDatabaseName);
    query.sql() = r206::relatorioEmbarqueSql();
    r206::openRelatorioEmbarque(query, double(options.company), double(options.shipment));
}

} // namespace r206tool
