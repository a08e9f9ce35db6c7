#pragma once

#include "Generator.h"
#include "Secrets.h"

#include <QDate>
#include <QString>
#include <optional>

// The embedded development stand-in for the ERP's Oracle database.
//
// A development database is a folder with one SQLite file per ERP schema (orvel.db, orvel_fis.db,
// orvel_ven.db, orvel_pcp.db, orvel_mat.db, orvel_fin.db). The embedded driver attaches them under
// their schema names; installDevelopmentDatabase() adds, on every connection, the ERP's routines
// (see Routines.h), the login check against the user's stored digest, and the SYSDATE clock offset
// from the installation settings (R206_CLOCK_OFFSET overrides the file's clock_offset_seconds).
//
// SERVER NAME may be such a folder, an alias that the installation settings map to one ([aliases]),
// ":memory:" (no schemas), or "mem:NAME" for a fresh in-memory database built on each connection
// (see TestDatabase.h).
namespace erp {

enum class Seed { None, Demo };

struct Credentials
{
    QString user;
    QString password;     // the database user's
    QString rolePassword; // ORVEL_USER's
    int kdfIterations = defaultKdfIterations;
};

// Registers the connection initializer and the alias resolver with the embedded driver. One
// explicit call per process; further calls do nothing.
void installDevelopmentDatabase();

// Creates the six schema files in `dir` (created when missing) with the error wordings, the
// credentials' digests (never the passwords) and, for Seed::Demo, the demo data including one
// generated shipment departing today. Refuses, changing nothing, when any of the files exists.
// Throws db::DatabaseError.
void createDatabase(const QString &dir, Seed seed, const Credentials &credentials);

// Throws db::DatabaseError when `dir` holds any of the six schema files.
void refuseExistingDatabase(const QString &dir);

// True when `dir` holds the six schema files.
bool isDevelopmentDatabase(const QString &dir);

// Adds a shipment of `boxes` boxes to the database in `dir` (see Generator.h). `departure`
// defaults to today's date. Throws db::DatabaseError.
ShipmentRef generateShipment(const QString &dir, int boxes, std::optional<int> company = std::nullopt,
    std::optional<QDate> departure = std::nullopt);

} // namespace erp
