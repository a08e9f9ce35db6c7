#pragma once

#include <QStringList>

struct sqlite3;

namespace erp {

// The ERP schemas, in the order their files are created; each is one `<schema>.db` file of a
// development database folder, attached under its name.
const QStringList &schemaNames();

// Creates every table and index in the six schemas, which must be attached to `db` and empty, and
// the planner statistics the database keeps (PlannerStatistics.h).
void createSchema(sqlite3 *db);

// Brings the schemas of a folder made by an earlier version up to date: the accounting
// inconsistencies become the per-session table they are in the ERP, the index on the lots' traced
// item goes, and a folder without planner statistics, or with statistics gathered while it
// was much smaller, gets the fixed ones.
void upgradeSchema(sqlite3 *db);

} // namespace erp
