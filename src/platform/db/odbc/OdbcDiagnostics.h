#pragma once

#include "../DbExport.h"
#include "OdbcDataSource.h"

#include <QString>
#include <QStringList>

namespace db::odbc {

// One record of an ODBC handle's diagnostics.
struct Diagnostic
{
    QString sqlState;
    int nativeCode = 0;
    QString text; // the driver's words without the "[vendor][component]" prefixes
};

// The diagnostics of `handle` (of ODBC handle type `handleType`), in the order the driver gives them.
DB_EXPORT QList<Diagnostic> diagnosticsOf(short handleType, void *handle);

// True when the diagnostic says the link to the server is gone (SQLSTATE class 08).
DB_EXPORT bool isLinkFailure(const Diagnostic &diagnostic);

// `text` with every secret replaced by "***": what a driver echoes back never shows a password.
DB_EXPORT QString masked(QString text, const QStringList &secrets);

// Raises the diagnostic as the data layer's error. An "ORA-nnnnn:" in the text (an Oracle driver's
// message, or a routine's raised error) keeps Oracle's number; from a SQLite data source the text is
// an engine message worded as the embedded driver words it; from PostgreSQL the SQLSTATE gives
// Oracle's number and wording where there is one (the server's text follows in brackets);
// otherwise the native code and SQLSTATE are kept beside the text. `context` (may be empty) says
// what was being done; `secrets` are masked everywhere.
[[noreturn]] DB_EXPORT void raiseDiagnostic(const Diagnostic &diagnostic, OdbcDataSource::Dialect dialect,
    const QString &context, const QStringList &secrets);

} // namespace db::odbc
