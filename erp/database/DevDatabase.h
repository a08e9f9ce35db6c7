#pragma once

#include "Generator.h"
#include "Secrets.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

struct sqlite3;

namespace db::sqlite {
struct OracleSession;
}

// The embedded development stand-in for the ERP's Oracle database.
//
// A development database is a folder with one SQLite file per ERP schema (orvel.db, orvel_fis.db,
// orvel_ven.db, orvel_pcp.db, orvel_mat.db, orvel_fin.db). The embedded driver attaches them under
// their schema names; installDevelopmentDatabase() adds, on every connection, the ERP's routines
// (see Routines.h), the login check against the user's stored digest, and the SYSDATE clock offset
// from the installation settings (R206_CLOCK_OFFSET overrides the file's clock_offset_seconds).
//
// SERVER NAME may be such a folder, an alias that the installation settings map to one ([aliases]),
// ":memory:" (no schemas), or "mem:NAME" for a fresh in-memory database that the in-memory builder
// makes on each connection.
namespace erp {

enum class Seed { None, Demo };

struct Credentials
{
    QString user;
    QString password;     // the database user's
    QString rolePassword; // ORVEL_USER's
    int kdfIterations = defaultKdfIterations;
};

// Registers the embedded driver, the schemas, the routines, the connection initializer and the
// alias resolver. One explicit call per process; further calls do nothing.
// Aliases with an [odbc ALIAS] section of the settings go through the ODBC driver (see
// OdbcDataSources.h); the others through the embedded one.
void installDevelopmentDatabase();

// Registers the ERP's schemas and routines in the embedded driver's catalog; further calls do nothing.
void registerCatalog();

// The development database's login on a connection with the schemas attached: checks the user's
// password against its stored digest (a database without digests accepts any user) and starts the
// routines' session for `user`. Throws db::DatabaseError (ORA-01005, ORA-01017).
void logOn(sqlite3 *db, db::sqlite::OracleSession &session, const QString &user, const QString &password);

// Builds the database named NAME (SERVER NAME "mem:NAME") on a new connection whose main database
// is in memory, before the login is checked. Without one, "mem:" names resolve to nothing.
using InMemoryBuilder = std::function<void(sqlite3 *, db::sqlite::OracleSession &, const QString &name)>;
void setInMemoryBuilder(InMemoryBuilder builder);

// Attaches the six schema files of `dir` (or, with an empty `dir`, six empty in-memory schemas).
void attachSchemas(sqlite3 *db, const QString &dir);

// Creates the six schema files in `dir` (created when missing) with the error wordings, the
// credentials' digests (never the passwords) and, for Seed::Demo, the demo data including one
// generated shipment departing today. Refuses, changing nothing, when any of the files exists. A
// folder it creates and every file in it are readable by their owner only. Throws db::DatabaseError.
//
// Writes here and in generateShipment() commit all their schema files or none: their connection's
// main database is the folder's main.sqlite, beside which SQLite keeps the super-journal.
void createDatabase(const QString &dir, Seed seed, const Credentials &credentials);

// Throws db::DatabaseError when `dir` holds any of the six schema files.
void refuseExistingDatabase(const QString &dir);

// True when `dir` holds the six schema files.
bool isDevelopmentDatabase(const QString &dir);

// Adds a shipment of `boxes` boxes to the database in `dir` (see Generator.h). `departure`
// defaults to today's date. Throws db::DatabaseError.
ShipmentRef generateShipment(const QString &dir, int boxes, std::optional<int> company = std::nullopt,
    std::optional<QDate> departure = std::nullopt);

// Adds many shipments to the database in `dir` in one transaction (see generateShipments() in
// Generator.h); an invalid lastDeparture stands for today. Throws db::DatabaseError.
ShipmentRef generateShipments(const QString &dir, BulkShipments bulk);

} // namespace erp
