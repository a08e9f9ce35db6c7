#include "DatabaseError.h"

namespace db {

namespace {
QString oracleText(int code, const QString &text)
{
    return QStringLiteral("ORA-%1: %2").arg(code, 5, 10, QLatin1Char('0')).arg(text);
}
} // namespace

DatabaseError::DatabaseError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) { }

DatabaseError::DatabaseError(int oracleCode, const QString &text)
    : std::runtime_error(oracleText(oracleCode, text).toStdString()),
      m_message(oracleText(oracleCode, text)),
      m_oracleCode(oracleCode),
      m_nativeCode(oracleCode)
{ }

DatabaseError::DatabaseError(const QString &message, int nativeCode, const QString &sqlState)
    : std::runtime_error(message.toStdString()), m_message(message), m_nativeCode(nativeCode), m_sqlState(sqlState)
{ }

QString DatabaseError::text() const
{
    return m_oracleCode == 0 ? m_message : m_message.mid(m_message.indexOf(QLatin1Char(':')) + 2);
}

void raiseOracleError(int code, const QString &text)
{
    throw DatabaseError(code, text);
}

void raiseOracleMessage(const QString &message)
{
    // "ORA-", five digits, ':'
    if (message.startsWith(QLatin1String("ORA-")) && message.size() >= 10 && message.at(9) == QLatin1Char(':')) {
        bool ok = false;
        const int code = message.mid(4, 5).toInt(&ok);
        const QString rest = message.mid(10);
        if (ok)
            raiseOracleError(code, rest.startsWith(QLatin1Char(' ')) ? rest.mid(1) : rest);
    }
    raiseOracleError(20000, message);
}

void raiseWithText(const DatabaseError &error, const QString &text)
{
    if (error.oracleCode() == 0)
        throw DatabaseError(text);
    raiseOracleError(error.oracleCode(), text);
}

} // namespace db
