#pragma once

struct sqlite3;

namespace erp {

// The module behind the ERP's global temporary tables: a table made with
//     CREATE VIRTUAL TABLE schema.name USING sessao_temporaria(column TYPE, ...)
// keeps its definition in the schema file, like any table, while each connection sees only the rows
// it wrote itself; they live in the connection's memory and go with it. A rolled-back transaction or
// savepoint takes its changes back. Statements read and write it as an ordinary table, so a DELETE
// without a condition empties the session's rows and never another session's.
inline constexpr char sessionTableModule[] = "sessao_temporaria";

// Registers the module on this connection; needed before such a table is created or used. Throws
// db::DatabaseError.
void registerSessionTables(sqlite3 *db);

} // namespace erp
