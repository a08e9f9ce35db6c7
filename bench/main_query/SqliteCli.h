#pragma once

#include "RowDigest.h"

#include <QString>
#include <vector>

// The sqlite3 command-line tool running a statement on a development database's files.
struct CliRun
{
    // The tool's own timer for each run of the statement: "Run Time: real" and user + sys.
    std::vector<double> milliseconds;
    std::vector<double> cpuMilliseconds;
    RowDigest digest; // of the first run's rows
    QString error;    // empty when the tool succeeded
};

// Attaches the six schema files of `folder`, then runs `sql` `runs` times in one process with the
// tool's timer on; the first run's rows (tab-separated) are kept for the digest, the others go to
// /dev/null.
CliRun runSqliteCli(const QString &program, const QString &folder, const QString &sql, int runs);
