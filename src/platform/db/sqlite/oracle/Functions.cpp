#include "Functions.h"

#include "FunctionSupport.h"

#include <sqlite3.h>

namespace db::sqlite::oracle {

void registerFunctions(sqlite3 *db, OracleSession *session)
{
    support::registerDateFunctions(db, session);
    support::registerTextFunctions(db, session);
    support::registerNumberFunctions(db, session);
    support::registerRegexpFunctions(db, session);
    support::registerAggregateFunctions(db, session);
    // Oracle's LIKE tells capitals from small letters.
    sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
    // A double-quoted name that names nothing is an error in Oracle, never a string literal.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
}

} // namespace db::sqlite::oracle
