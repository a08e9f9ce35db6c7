#pragma once

#include <QString>
#include <any>

namespace db::sqlite {

// Per-connection state shared by the Oracle dialect's functions and the database's routines.
// It lives exactly as long as the connection's sqlite3 handle.
struct OracleSession
{
    // NLS_DATE_FORMAT, in Oracle's notation; the database's routines may change it.
    QString nlsDateFormat = QStringLiteral("DD-MON-RR");
    // NLS_DATE_LANGUAGE, as Oracle names it: the day and month names TO_CHAR writes and TO_DATE
    // and NEXT_DAY read (English ones are read in any language). AMERICAN, ENGLISH, BRAZILIAN
    // PORTUGUESE, PORTUGUESE, SPANISH and LATIN AMERICAN SPANISH are known; any other is English.
    QString nlsDateLanguage = QStringLiteral("AMERICAN");
    // NLS_NUMERIC_CHARACTERS: the decimal character, then the group separator (D and G of the
    // number format models).
    QString nlsNumericCharacters = QStringLiteral(".,");
    // Added to the local clock by SYSDATE, so a server clock apart from the local one can be shown.
    qint64 clockOffsetSeconds = 0;
    // What the database's own routines keep for the session; theirs to set and read.
    std::any routineState;
};

} // namespace db::sqlite
