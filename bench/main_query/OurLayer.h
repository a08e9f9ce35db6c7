#pragma once

#include "RowDigest.h"
#include "session/DatabaseName.h"

#include <QString>
#include <memory>

namespace db {
class Database;
}

// The plug-in's way to the rows: a database component connected as the plug-in connects (the
// installation settings' user, password and role password, the after-connect sequence), the main
// query opened through db::Query and every field of every row read.
// `name` tells apart components connected at the same time.
std::unique_ptr<db::Database> connectLikeThePlugin(
    const QString &folder, qint64 company, const QString &name = session::kDatabaseName);

struct LayerRun
{
    double milliseconds = 0;    // wall clock
    double cpuMilliseconds = 0; // user + sys of the process, as the sqlite3 tool's timer counts
    RowDigest digest;
};

// Opens the main query for the shipment on `database` and reads every field of every row.
LayerRun runMainQuery(db::Database &database, qint64 company, qint64 shipment);

struct TranslationCost
{
    double firstMilliseconds = 0;  // a fresh translator, as on a new connection
    double cachedMilliseconds = 0; // the same text again (median of many)
    QString sqlite;                // what the main query becomes
};

// Times the Oracle-to-SQLite translation of the main query alone, with the folder's schema for
// typing the columns.
TranslationCost measureTranslation(const QString &folder);
