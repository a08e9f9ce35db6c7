// The development database's SQLite extension: the Oracle dialect's built-ins and the ERP's
// routines on a connection someone else opened (the SQLite ODBC driver's, through its LoadExt
// option; the sqlite3 tool's, through .load). The registration is the embedded driver's own.

#include "erp/database/DevDatabase.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/FunctionValues.h"
#include "platform/db/sqlite/OracleSession.h"
#include "platform/db/sqlite/SqliteDriver.h"

#include <memory>
#include <sqlite3.h>

namespace {

void destroySession(void *session)
{
    delete static_cast<db::sqlite::OracleSession *>(session);
}

// sys.r206_logon(user, password, clock offset in seconds): the embedded driver's login.
void logOnFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *session = static_cast<db::sqlite::OracleSession *>(sqlite3_user_data(ctx));
    try {
        session->clockOffsetSeconds = sqlite3_value_int64(argv[2]);
        erp::logOn(sqlite3_context_db_handle(ctx), *session, db::sqlite::stringOf(argv[0]),
            db::sqlite::stringOf(argv[1]));
        sqlite3_result_int(ctx, 1);
    } catch (const db::DatabaseError &error) {
        db::sqlite::resultError(ctx, error.message());
    } catch (const std::exception &error) {
        db::sqlite::resultError(ctx, QString::fromUtf8(error.what()));
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) int sqlite3_extension_init(
    sqlite3 *db, char **error, const sqlite3_api_routines *)
{
    try {
        erp::registerCatalog();
        // The session lives as long as the connection: SQLite frees it with this registration.
        auto *session = new db::sqlite::OracleSession;
        if (sqlite3_create_function_v2(db, "sys.r206_logon", 3, SQLITE_UTF8 | SQLITE_DIRECTONLY, session,
                logOnFunction, nullptr, nullptr, destroySession)
            != SQLITE_OK) {
            *error = sqlite3_mprintf("%s", sqlite3_errmsg(db));
            return SQLITE_ERROR;
        }
        db::sqlite::registerDialect(db, session);
        return SQLITE_OK;
    } catch (const std::exception &failure) {
        *error = sqlite3_mprintf("%s", failure.what());
        return SQLITE_ERROR;
    }
}
