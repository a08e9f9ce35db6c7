#include "EngineError.h"

#include "../DatabaseError.h"
#include "../LongWork.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace db::sqlite {

QString oracleMessage(const QString &engineMessage)
{
    if (engineMessage.startsWith(QLatin1String("ORA-")))
        return engineMessage;
    struct Mapping
    {
        const char *pattern;
        const char *oracle;
    };
    static const Mapping mappings[] = {
        {"^no such table: (.*)$", "ORA-00942: table or view does not exist (%1)"},
        {"^no such column: (.*)$", "ORA-00904: \"%1\": invalid identifier"},
        {"^no such function: (.*)$", "ORA-00904: \"%1\": invalid identifier"},
        {"^UNIQUE constraint failed: (.*)$", "ORA-00001: unique constraint (%1) violated"},
        {"^NOT NULL constraint failed: (.*)$", "ORA-01400: cannot insert NULL into (%1)"},
        {"^unrecognized token: (.*)$", "ORA-00911: invalid character %1"},
        {"^(.*syntax error.*)$", "ORA-00900: invalid SQL statement (%1)"},
        {"^(incomplete input)$", "ORA-00900: invalid SQL statement (%1)"},
    };
    for (const Mapping &mapping : mappings) {
        const QRegularExpressionMatch match = QRegularExpression(QLatin1String(mapping.pattern)).match(engineMessage);
        if (match.hasMatch())
            return QString::fromLatin1(mapping.oracle).arg(match.captured(1));
    }
    return QStringLiteral("ORA-20000: %1").arg(engineMessage);
}

void raiseEngineError(sqlite3 *db, const QString &context)
{
    if (db && sqlite3_errcode(db) == SQLITE_INTERRUPT)
        raiseCancelled();
    const QString message = oracleMessage(QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory"));
    raiseOracleMessage(context.isEmpty() ? message : message + QStringLiteral(" (") + context + QLatin1Char(')'));
}

} // namespace db::sqlite
