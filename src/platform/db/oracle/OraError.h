#pragma once

#include "../DatabaseError.h"

#include <QString>

namespace db::oracle {

// An error worded as Oracle words it: "ORA-nnnnn: text".
inline QString oraMessage(int code, const QString &text)
{
    return QStringLiteral("ORA-%1: %2").arg(code, 5, 10, QLatin1Char('0')).arg(text);
}

[[noreturn]] inline void raiseOra(int code, const QString &text)
{
    raiseOracleError(code, text);
}

// A construct that this dialect layer does not translate; the text names it.
[[noreturn]] inline void raiseUnsupported(const QString &construct)
{
    raiseOra(3001, QStringLiteral("unimplemented feature: %1").arg(construct));
}

} // namespace db::oracle
