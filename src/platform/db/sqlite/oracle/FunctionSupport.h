#pragma once

#include "../FunctionValues.h"
#include "../OracleSession.h"
#include "../../oracle/DateCore.h"
#include "../../oracle/NumberText.h"

// The built-ins' meaning (dates, number texts) is the dialect's; here it is registered into SQLite.
namespace db::sqlite::oracle {
using namespace ::db::oracle;
}

namespace db::sqlite::oracle::support {

// Helpers of the dialect's SQL functions, over the engine's argument readers and result writers
// (FunctionValues.h); each runs once per row, so they stay small.
inline OracleSession *session(sqlite3_context *ctx)
{
    return static_cast<OracleSession *>(sqlite3_user_data(ctx));
}

// The longest text an expression gives, in bytes: Oracle's VARCHAR2 in SQL. Nothing here builds
// a longer one, so no argument makes a function allocate without bound.
inline constexpr qsizetype maxTextBytes = 4000;

// Reads a stored date; false (with the error set on ctx) when the value is not one.
bool dateArgument(sqlite3_context *ctx, sqlite3_value *v, DateParts &out);

// The value as Oracle converts it to text: numbers without trailing zeros, dates with the
// session's date format, text as it is. `isDate` forces the date reading of text.
bool textArgument(sqlite3_context *ctx, sqlite3_value *v, QByteArray &out, bool isDate = false);

// The session's date format, compiled once per format text.
const DateFormat &sessionDateFormat(sqlite3_context *ctx);

// The day and month names of the session's NLS_DATE_LANGUAGE.
const DateLanguage &sessionDateLanguage(sqlite3_context *ctx);

// The session's NLS_NUMERIC_CHARACTERS, read once per parameter text.
const NumericCharacters &sessionNumericCharacters(sqlite3_context *ctx);

// A format model argument (`model` is argv[argument]), compiled once per statement through
// SQLite's auxiliary data; its text is only read when it is not compiled yet.
template <typename Format> const Format *cachedFormat(sqlite3_context *ctx, int argument, sqlite3_value *model);

// TRUNC(date [, unit]) or ROUND(date [, unit]) as an SQL function's body.
void dateTruncation(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool round);

void registerDateFunctions(sqlite3 *db, OracleSession *session);
void registerTextFunctions(sqlite3 *db, OracleSession *session);
void registerNumberFunctions(sqlite3 *db, OracleSession *session);
void registerRegexpFunctions(sqlite3 *db, OracleSession *session);
void registerAggregateFunctions(sqlite3 *db, OracleSession *session);

} // namespace db::sqlite::oracle::support
