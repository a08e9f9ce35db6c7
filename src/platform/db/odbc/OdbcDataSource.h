#pragma once

#include <QString>


namespace db::odbc {

// Where an ODBC connection goes: what the installation settings give for an alias.
struct OdbcDataSource
{
    QString name;             // the alias, for messages
    QString connectionString; // "DSN=..." or "DRIVER=...;..."; may hold secrets, so never shown
    // What the statements are translated to: nothing for an Oracle server, which gets every
    // statement exactly as written; SQLite (Debian's SQLite ODBC driver over a development
    // database's files); PostgreSQL with orafce.
    enum class Dialect { AsWritten, Sqlite, PostgreSql };
    Dialect dialect = Dialect::AsWritten;
};

} // namespace db::odbc
