#include "ErpLogin.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

#include <QRegularExpression>
#include <stdexcept>

namespace {

[[noreturn]] void refuseLogin(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// SET ROLE takes no bound value: only a plain word may be written into it.
void enableRole(db::Query &query, const QString &rolePassword)
{
    static const QRegularExpression plain(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z][A-Za-z0-9_]*")));
    if (!plain.match(rolePassword).hasMatch())
        refuseLogin(QStringLiteral("the installation settings %1 give no usable role password (role_password: a letter, "
                              "then letters, digits or '_')")
                   .arg(settings::InstallationSettings::defaultPath()));
    query.setSql(QStringLiteral("SET ROLE ORVEL_USER IDENTIFIED BY ") + rolePassword);
    try {
        query.execSql();
    } catch (const db::DatabaseError &error) {
        QString text = error.text();
        if (!text.contains(rolePassword))
            throw;
        db::raiseWithText(error, text.replace(rolePassword, QStringLiteral("********")));
    }
}

// A company named by the user or the settings must exist and be one the user may use.
int checkedCompany(db::Query &query, const QString &text, const QString &source, const QString &user)
{
    bool ok = false;
    const int company = text.trimmed().toInt(&ok);
    if (!ok || company <= 0)
        refuseLogin(QStringLiteral("'%1' is not a company code (%2)").arg(text, source));
    query.setSql(QStringLiteral("select ORVEL.PERMISSAO_EMPRESA(CODIGO_EMPRESA) PERMITIDA from ORVEL_FIS.EMPRESA "
                                "where CODIGO_EMPRESA = :empresa"));
    query.paramByName(QStringLiteral("empresa")).setAsInteger(company);
    query.open();
    if (query.isEmpty())
        refuseLogin(QStringLiteral("company %1 does not exist (%2)").arg(company).arg(source));
    if (query.fieldByName(QStringLiteral("PERMITIDA")).asInteger() != 1)
        refuseLogin(QStringLiteral("the user %1 may not use company %2 (%3)").arg(user).arg(company).arg(source));
    query.close();
    return company;
}

int firstPermittedCompany(db::Query &query, const QString &user)
{
    query.setSql(QStringLiteral("select min(CODIGO_EMPRESA) EMPRESA from ORVEL_FIS.EMPRESA "
                                "where ORVEL.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1"));
    query.open();
    const db::Field &first = query.fieldByName(QStringLiteral("EMPRESA"));
    if (first.isNull())
        refuseLogin(QStringLiteral("the user %1 may use no company").arg(user));
    const int company = int(first.asInteger());
    query.close();
    return company;
}

} // namespace

int logInAsTheErp(db::Database &database, const settings::InstallationSettings &installation,
    const std::optional<QString> &requestedCompany)
{
    db::Query query;
    query.setDatabase(&database);
    enableRole(query, installation.rolePassword);
    query.setSql(QStringLiteral("BEGIN ORVEL.SET_NLS_PARAMETERS; END;"));
    query.execSql();

    const QString user = installation.userName;
    int company = 0;
    if (requestedCompany)
        company = checkedCompany(query, *requestedCompany, QStringLiteral("--company"), user);
    else if (const std::optional<QString> setting
             = installation.otherValue(QStringLiteral("host"), QStringLiteral("default_company")))
        company = checkedCompany(query, *setting,
            QStringLiteral("default_company in [host] of %1").arg(settings::InstallationSettings::defaultPath()), user);
    else
        company = firstPermittedCompany(query, user);

    query.setSql(QStringLiteral("BEGIN ORVEL.PKG_ORVEL.SET_EMPRESA(:empresa); END;"));
    query.paramByName(QStringLiteral("empresa")).setAsFloat(company);
    query.execSql();
    return company;
}
