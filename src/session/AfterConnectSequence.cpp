#include "AfterConnectSequence.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/format/FormatSettings.h"

#include <QRegularExpression>

namespace session {

bool isPlainRolePassword(const QString &password)
{
    static const QRegularExpression plain(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z][A-Za-z0-9_]*")));
    return plain.match(password).hasMatch();
}

void runAfterConnectSequence(db::Database &database, const QString &rolePassword)
{
    if (!isPlainRolePassword(rolePassword))
        db::raiseOracleError(1979, QStringLiteral("missing or invalid password for role 'ORVEL_USER'"));

    db::Query query;
    query.setDatabase(&database);
    query.setSql(QStringLiteral("SET ROLE ORVEL_USER IDENTIFIED BY ") + rolePassword);
    try {
        query.execSql();
    } catch (const db::DatabaseError &error) {
        // Whatever reports the failure, the password stays out of the message.
        QString text = error.text();
        if (!text.contains(rolePassword))
            throw;
        db::raiseWithText(error, text.replace(rolePassword, QStringLiteral("********")));
    }
    query.setSql(QString());
    query.setSql(QStringLiteral("BEGIN ORVEL.SET_NLS_PARAMETERS; END;"));
    query.execSql();

    double company = 1;
    if (const std::optional<QString> text = database.params().value(QStringLiteral("DEFAULT COMPANY")))
        company = format::strToFloat(*text).value_or(1);
    query.setSql(QStringLiteral("BEGIN ORVEL.PKG_ORVEL.SET_EMPRESA(:empresa); END;"));
    query.paramByName(QStringLiteral("empresa")).setAsFloat(company);
    query.execSql();
}

} // namespace session
