#pragma once

#include "../../DatabaseError.h"

#include <QString>

namespace db::sqlite::oracle {

// Raises a database error worded as Oracle words it: "ORA-nnnnn: text".
[[noreturn]] inline void raiseOra(int code, const QString &text)
{
    raiseOracleError(code, text);
}

// A construct that this dialect layer does not translate; the text names it.
[[noreturn]] inline void raiseUnsupported(const QString &construct)
{
    raiseOra(3001, QStringLiteral("unimplemented feature: %1").arg(construct));
}

} // namespace db::sqlite::oracle
