#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;
namespace db::odbc {
class OdbcConnection;
} // namespace db::odbc

// The development database on a PostgreSQL server with orafce: the same schemas, tables, indexes
// and seed as the embedded one, and the ERP's routines in PL/pgSQL.
namespace erp::server {

// CREATE SCHEMA and the tables and indexes of every ERP schema, written for PostgreSQL from the
// embedded database's definitions (NUMBER as numeric, VARCHAR2 as varchar, DATE as orafce's date);
// the per-session accounting inconsistencies are left to routinesSql().
QString schemaSql();

// The ERP's routines, the role's password check and the accounting inconsistencies' view over a
// temporary table of each session.
QString routinesSql();

// The tables of one schema of an embedded database, the engine's own (the planner statistics in
// sqlite_stat1) and virtual ones left out.
QStringList tablesOf(sqlite3 *db, const QString &schema);

// Every row of `schema`.`table` of the embedded database `from` into the same table on the server,
// in statements of many rows each; dates (ISO text in the embedded database) become timestamps.
void copyTable(sqlite3 *from, db::odbc::OdbcConnection &to, const QString &schema, const QString &table);

// A script split into its statements: at semicolons outside quotes, dollar quotes and comments.
QStringList statementsOf(const QString &script);

} // namespace erp::server
