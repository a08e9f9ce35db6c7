#pragma once

#include <QStringList>

struct sqlite3;

namespace erp {

// The ERP schemas, in the order their files are created; each is one `<schema>.db` file of a
// development database folder, attached under its name.
const QStringList &schemaNames();

// The tables and indexes of one schema as the embedded database declares them, "$S." standing for
// the schema's qualifier.
QString schemaDefinition(const QString &schema);

// Creates every table and index in the six schemas, which must be attached to `db` and empty.
void createSchema(sqlite3 *db);

// Brings the schemas of a folder made by an earlier version up to date: the accounting
// inconsistencies become the per-session table they are in the ERP.
void upgradeSchema(sqlite3 *db);

} // namespace erp
