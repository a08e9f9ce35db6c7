#include "OdbcDiagnostics.h"

#include "../DatabaseError.h"
#include "../sqlite/EngineError.h"

#include <QRegularExpression>
#include <sql.h>
#include <sqlext.h>

namespace db::odbc {

namespace {
QString fromWide(const SQLWCHAR *text, qsizetype length)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(text), length);
}

// "[unixODBC][Driver Manager]text", "[Oracle][ODBC][Ora]ORA-00942: ..." -> the text alone.
QString withoutPrefixes(QString text)
{
    static const QRegularExpression prefixes(QStringLiteral("^(\\[[^\\]]*\\]\\s*)+"));
    return text.remove(prefixes).trimmed();
}
} // namespace

QList<Diagnostic> diagnosticsOf(short handleType, void *handle)
{
    QList<Diagnostic> result;
    for (SQLSMALLINT record = 1; record < 16; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR text[1024] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc = SQLGetDiagRecW(handleType, handle, record, state, &native, text,
            SQLSMALLINT(std::size(text)), &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        const qsizetype kept = std::min<qsizetype>(length, qsizetype(std::size(text)) - 1);
        QString words = withoutPrefixes(fromWide(text, kept));
        // Some drivers end the text with their native code in parentheses; it is kept apart.
        const QString codeSuffix = QStringLiteral(" (%1)").arg(native);
        if (words.endsWith(codeSuffix))
            words.chop(codeSuffix.size());
        result.append({fromWide(state, 5), int(native), words});
    }
    return result;
}

bool isLinkFailure(const Diagnostic &diagnostic)
{
    return diagnostic.sqlState.startsWith(QLatin1String("08"));
}

QString masked(QString text, const QStringList &secrets)
{
    for (const QString &secret : secrets)
        if (!secret.isEmpty())
            text.replace(secret, QStringLiteral("***"));
    return text;
}

namespace {
struct OracleEquivalent
{
    const char *sqlState; // a whole SQLSTATE, or a class of two characters (for a refused login: words of the text)
    int code;
    const char *wording;
};

// PostgreSQL's SQLSTATEs that have an Oracle error of the same meaning.
const OracleEquivalent postgresEquivalents[] = {
    {"42P01", 942, "table or view does not exist"},
    {"3F000", 942, "table or view does not exist"},
    {"42703", 904, "invalid identifier"},
    {"42883", 904, "invalid identifier"},
    {"42501", 1031, "insufficient privileges"},
    {"23505", 1, "unique constraint violated"},
    {"23502", 1400, "cannot insert NULL"},
    {"22012", 1476, "divisor is equal to zero"},
    {"22P02", 1722, "invalid number"},
    {"22007", 1861, "literal does not match format string"},
    {"22008", 1861, "literal does not match format string"},
    {"22001", 12899, "value too large for column"},
    {"22003", 1426, "numeric overflow"},
    {"57014", 1013, "user requested cancel of current operation"},
    {"57P01", 3113, "end-of-file on communication channel"},
    {"57P02", 3113, "end-of-file on communication channel"},
    {"57P03", 12541, "TNS:no listener"},
    {"28P01", 1017, "invalid username/password; logon denied"},
    {"28000", 1017, "invalid username/password; logon denied"},
    {"40P01", 60, "deadlock detected while waiting for resource"},
    {"55P03", 54, "resource busy and acquire with NOWAIT specified or timeout expired"},
    {"08", 3113, "end-of-file on communication channel"},
};

// A refused connection comes with the driver's SQLSTATE 08001 whatever the cause: its text tells.
const OracleEquivalent refusedLogins[] = {
    {"password authentication failed", 1017, "invalid username/password; logon denied"},
    {"does not exist", 1017, "invalid username/password; logon denied"},
    {"no pg_hba.conf entry", 1017, "invalid username/password; logon denied"},
    {"could not connect", 12541, "TNS:no listener"},
    {"Connection refused", 12541, "TNS:no listener"},
    {"No such file or directory", 12541, "TNS:no listener"},
};

const OracleEquivalent *postgresEquivalent(const QString &sqlState, const QString &text)
{
    if (sqlState == QLatin1String("08001"))
        for (const OracleEquivalent &e : refusedLogins)
            if (text.contains(QLatin1String(e.sqlState)))
                return &e;
    for (const OracleEquivalent &e : postgresEquivalents)
        if (sqlState.startsWith(QLatin1String(e.sqlState)))
            return &e;
    return nullptr;
}
} // namespace

void raiseDiagnostic(const Diagnostic &diagnostic, OdbcDataSource::Dialect dialect, const QString &context,
    const QStringList &secrets)
{
    const bool engineWording = dialect == OdbcDataSource::Dialect::Sqlite;
    const QString text = masked(diagnostic.text, secrets);
    const QString suffix = context.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(masked(context, secrets));
    static const QRegularExpression oracleNumber(QStringLiteral("ORA-(\\d{5}):\\s?"));
    if (const QRegularExpressionMatch match = oracleNumber.match(text); match.hasMatch())
        raiseOracleError(match.captured(1).toInt(), text.mid(match.capturedEnd()) + suffix);
    if (engineWording && !text.isEmpty())
        raiseOracleMessage(sqlite::oracleMessage(text) + suffix);
    if (dialect == OdbcDataSource::Dialect::PostgreSql)
        if (const OracleEquivalent *equivalent = postgresEquivalent(diagnostic.sqlState, text))
            raiseOracleError(equivalent->code,
                QLatin1String(equivalent->wording) + QStringLiteral(" [") + text.trimmed() + QLatin1Char(']') + suffix);
    throw DatabaseError(QStringLiteral("%1 [SQLSTATE %2, native error %3]%4")
                            .arg(text.isEmpty() ? QStringLiteral("ODBC failure without diagnostics") : text,
                                diagnostic.sqlState, QString::number(diagnostic.nativeCode), suffix),
        diagnostic.nativeCode, diagnostic.sqlState);
}

} // namespace db::odbc
