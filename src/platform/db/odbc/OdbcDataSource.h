#pragma once

#include <QString>

namespace db::odbc {

// Where an ODBC connection goes: what the installation settings give for an alias.
struct OdbcDataSource
{
    QString name;             // the alias, for messages
    QString connectionString; // "DSN=..." or "DRIVER=...;..."; may hold secrets, so never shown
    // The data source is SQLite (Debian's SQLite ODBC driver) speaking the Oracle dialect through
    // our translation; an Oracle server gets every statement exactly as written.
    bool translateDialect = false;
};

} // namespace db::odbc
