#pragma once

#include <QString>

namespace db {
class Database;
class Query;
} // namespace db

// What the commands share: the connection the plug-in makes, and the report's main query.
namespace r206tool {

// The development database installed, then the plug-in's login on DIR (a folder or an alias) with the
// installation's settings and the after-connect sequence for `company`. Throws SettingsError or
// DatabaseError.
void connectAsPlugin(db::Database &database, const QString &place, qint64 company);

// The main query of the shipment traceability report, open on `database`.
void openShipmentRows(db::Query &query, db::Database &database, qint64 company, qint64 shipment);

} // namespace r206tool
