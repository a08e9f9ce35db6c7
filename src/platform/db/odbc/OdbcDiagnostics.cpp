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

void raiseDiagnostic(const Diagnostic &diagnostic, bool engineWording, const QString &context, const QStringList &secrets)
{
    const QString text = masked(diagnostic.text, secrets);
    const QString suffix = context.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(masked(context, secrets));
    static const QRegularExpression oracleNumber(QStringLiteral("ORA-(\\d{5}):\\s?"));
    if (const QRegularExpressionMatch match = oracleNumber.match(text); match.hasMatch())
        raiseOracleError(match.captured(1).toInt(), text.mid(match.capturedEnd()) + suffix);
    if (engineWording && !text.isEmpty())
        raiseOracleMessage(sqlite::oracleMessage(text) + suffix);
    throw DatabaseError(QStringLiteral("%1 [SQLSTATE %2, native error %3]%4")
                            .arg(text.isEmpty() ? QStringLiteral("ODBC failure without diagnostics") : text,
                                diagnostic.sqlState, QString::number(diagnostic.nativeCode), suffix),
        diagnostic.nativeCode, diagnostic.sqlState);
}

} // namespace db::odbc
