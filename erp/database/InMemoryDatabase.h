#pragma once

#include <QString>

struct sqlite3;

namespace db::sqlite {
struct OracleSession;
}

namespace erp::detail {

// Builds the in-memory development database registered under `name` (see TestDatabase.h) on a new
// connection: attaches the six schemas in memory, creates them and loads what the registration asks
// for. An unregistered name gives the empty schema without users. Throws db::DatabaseError.
void buildInMemoryDatabase(sqlite3 *db, db::sqlite::OracleSession &session, const QString &name);

// Attaches the six schema files of `dir` (or, with an empty `dir`, six in-memory schemas).
void attachSchemas(sqlite3 *db, const QString &dir);

} // namespace erp::detail
