#include "SessionParameters.h"

#include "platform/db/Query.h"
#include "session/DatabaseName.h"

#include <QStringList>

namespace plugin {

QString GetParametrosSessao()
{
    db::Query query;
    query.setDatabaseName(session::kDatabaseName);
    query.sql() << QStringLiteral("select * from orvel.orvel_session where name like '*BDE*%' order by n_value");
    query.open();
    QStringList lines;
    for (query.first(); !query.eof(); query.next()) {
        QString name = query.fieldByName(QStringLiteral("name")).asString();
        name.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
        lines << name + QLatin1Char('=') + query.fieldByName(QStringLiteral("c_value")).asString();
    }
    query.close();
    query.sql().clear();
    query.sql() << QStringLiteral("delete orvel.orvel_session where name like '*BDE*%'");
    query.execSql();

    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

} // namespace plugin
