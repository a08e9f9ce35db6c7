#pragma once

#include "../DbExport.h"

#include <QString>

struct sqlite3;

namespace db::sqlite {

// An engine message in Oracle's wording ("ORA-nnnnn: ..."); a message that already is one is kept.
DB_EXPORT QString oracleMessage(const QString &engineMessage);

// Raises the connection's last engine error in Oracle's wording, with `context` appended in
// parentheses when given.
[[noreturn]] DB_EXPORT void raiseEngineError(sqlite3 *db, const QString &context = {});

} // namespace db::sqlite
