#pragma once

#include "../../DbExport.h"
#include "../OracleSession.h"

struct sqlite3;

namespace db::sqlite::oracle {

// Registers the Oracle built-ins the translated statements call (DECODE, NVL, TO_CHAR, TRUNC,
// SYSDATE, Unicode UPPER/LOWER, date arithmetic helpers, regular expressions, LISTAGG, MEDIAN, ...)
// on one connection. `session` must outlive the connection.
DB_EXPORT void registerFunctions(sqlite3 *db, OracleSession *session);

} // namespace db::sqlite::oracle
