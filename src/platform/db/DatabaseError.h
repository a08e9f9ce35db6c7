#pragma once

#include "DbExport.h"

#include <QString>
#include <stdexcept>

namespace db {

// The one way a database error is raised: "ORA-nnnnn: text" with `code` kept as the error's number.
[[noreturn]] DB_EXPORT void raiseOracleError(int code, const QString &text);

// Every failure of the data layer and of the database engine, carrying the text to show. An error
// of the database carries Oracle's error number, so callers can tell one failure from another
// without reading the text; one of the data layer itself (no such field, no such parameter) has 0.
class DB_EXPORT DatabaseError : public std::runtime_error
{
public:
    // A failure of the data layer itself.
    explicit DatabaseError(const QString &message);
    // A failure a driver reported in its own terms (an ODBC diagnostic without an Oracle number):
    // its native error code and SQLSTATE are kept beside the text.
    DatabaseError(const QString &message, int nativeCode, const QString &sqlState);

    // "ORA-nnnnn: text" for the database's errors, the text alone otherwise.
    const QString &message() const noexcept { return m_message; }
    // The text after "ORA-nnnnn: ".
    QString text() const;
    // 942 for ORA-00942; 0 when the failure is not the database's.
    int oracleCode() const noexcept { return m_oracleCode; }
    // The driver's own error number: Oracle's number for the database's errors, 0 when none.
    int nativeCode() const noexcept { return m_nativeCode; }
    // The ODBC SQLSTATE of a driver's failure; empty otherwise.
    const QString &sqlState() const noexcept { return m_sqlState; }

private:
    DatabaseError(int oracleCode, const QString &text);
    friend void raiseOracleError(int code, const QString &text);

    QString m_message;
    int m_oracleCode = 0;
    int m_nativeCode = 0;
    QString m_sqlState;
};

// Raises an error whose text already reads "ORA-nnnnn: ...", as the engine passes on what a routine
// raised; a text without that prefix is an application error (ORA-20000).
[[noreturn]] DB_EXPORT void raiseOracleMessage(const QString &message);

// Raises `error` again, keeping its code, with another text (a masked or annotated one).
[[noreturn]] DB_EXPORT void raiseWithText(const DatabaseError &error, const QString &text);

} // namespace db
