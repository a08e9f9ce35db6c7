#pragma once

#include "../DevDatabase.h"

#include <QString>

namespace db::odbc {
class OdbcConnection;
} // namespace db::odbc

// The development database on a PostgreSQL server (with orafce), reached through ODBC.
//
// `adminConnection` is an ODBC connection string of an administrator of the server, for a database
// that exists (e.g. "Driver=PostgreSQL Unicode;Servername=/run/pg;Port=5432;Database=postgres;
// UID=postgres"); it may carry a PWD. createServerDatabase makes the database `database` on that
// server: orafce and pgcrypto, the six schemas with their tables, indexes and rows (those of the
// development database folder `from`, else a new one with `seed`), the ERP's routines
// in PL/pgSQL, the role ORVEL_USER with its password (its digest, never the password, is kept),
// the login user with its password and ORVEL_USER granted, the search path
// (orafce's schema before PostgreSQL's own) and the session table. Refuses a database that exists.
// Throws db::DatabaseError.
namespace erp::server {

// Returns the ODBC connection string of the new database, without user or password.
QString createServerDatabase(const QString &adminConnection, const QString &database, Seed seed,
    const Credentials &credentials, const QString &from = {});

// Adds shipments to the server's database as generateShipments() adds them to a folder, and the
// same ones for the same rows: they are made in a private temporary folder holding the server's
// other rows, their keys counted on from the server's, and copied to the server in one
// transaction. `server` is the installation's login (credentials.user) on the database. Returns
// the last shipment. Throws db::DatabaseError.
ShipmentRef generateOnServer(db::odbc::OdbcConnection &server, BulkShipments bulk, const Credentials &credentials);

// `connection` with its Database= (or DATABASE=) set to `database`, and UID/PWD removed when
// `withoutLogin`.
QString connectionFor(const QString &connection, const QString &database, bool withoutLogin);

} // namespace erp::server
