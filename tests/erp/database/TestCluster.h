#pragma once

// The private PostgreSQL cluster that CTest starts for the server suites (fixture pg_cluster,
// scripts/pg-cluster), as those suites reach it.
#include <QString>

namespace testcluster {

// The administrator's ODBC connection string to the cluster in `clusterDir` through the ODBC driver
// `driver`, naming no database; empty, with `whyNot` said, when the cluster or the driver is missing.
QString adminConnection(const QString &clusterDir, const QString &driver, QString &whyNot);

// Drops `database` through `adminConnection`; a failure is let go (the cluster goes away with the suite).
void dropDatabase(const QString &adminConnection, const QString &database);

} // namespace testcluster
