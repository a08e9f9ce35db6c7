#include "ShipmentSession.h"

#include "erp/database/DevDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/settings/InstallationSettings.h"
#include "reports/r206/R206Queries.h"
#include "session/DatabaseName.h"
#include "session/OwnConnection.h"

namespace r206tool {

void connectAsPlugin(db::Database &database, const QString &place, qint64 company)
{
    erp::installDevelopmentDatabase();
    const settings::InstallationSettings installation = settings::InstallationSettings::loadExisting();
    database.setDatabaseName(session::kDatabaseName);
    session::configureOwnConnection(database, place, installation, QString::number(company));
}

void openShipmentRows(db::Query &query, db::Database &database, qint64 company, qint64 shipment)
{
    query.setDatabase(&database);
    query.sql() = r206::relatorioEmbarqueSql();
    r206::openRelatorioEmbarque(query, double(company), double(shipment));
}

} // namespace r206tool
