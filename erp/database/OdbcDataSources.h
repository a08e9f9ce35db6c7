#pragma once

#include <QString>

// ERP aliases reached through ODBC. An alias with an [odbc ALIAS] section in the installation
// settings (see InstallationSettings::OdbcAlias) connects through the ODBC driver manager; every
// other alias, folder or "mem:" name through the embedded driver, under the same driver name.
//
// A data source with translate_dialect=yes is SQLite through Debian's SQLite ODBC driver, over a
// development database's files: the driver loads our SQLite extension (libr206sqlite.so, built
// beside the programs; data source option LoadExt=), which carries the dialect's built-ins and the
// ERP's routines, and at login the schema files of schema_folder are attached and the user is
// checked as the embedded driver checks it (sys.r206_logon of the extension). An Oracle server's
// data source gets nothing of that: statements go as written, the after-connect sequence enables
// the role.
namespace erp {

// Registers the ODBC driver ahead of the embedded one, the alias resolver and the login of
// translated data sources. installDevelopmentDatabase() calls it; further calls do nothing.
void installOdbcDataSources();

} // namespace erp
