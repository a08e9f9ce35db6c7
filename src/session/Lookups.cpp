#include "Lookups.h"

#include "platform/db/Query.h"
#include "platform/format/FormatSettings.h"
#include "session/DatabaseName.h"

#include <cmath>

namespace session {

namespace {
struct LookupQuery : db::Query
{
    LookupQuery() { setDatabaseName(session::kDatabaseName); }
};

// Only a to z are raised, as the original routine did; accented letters stay as they are.
QString upperAsciiOnly(QString text)
{
    for (QChar &c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return text;
}

QString keyText(const QVariant &key)
{
    if (!key.isValid() || key.isNull())
        return {};
    switch (key.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double value = key.toDouble();
        if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
            return QString::number(qint64(value));
        return format::floatToStr(value);
    }
    default:
        return key.toString();
    }
}
} // namespace

QString GetNomeEmpresa(double code)
{
    if (code <= 0)
        return QStringLiteral("<Todas>");
    LookupQuery query;
    query.sql() << QStringLiteral("select RAZAO_SOCIAL NOME from ORVEL_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
    query.paramByName(QStringLiteral("empresa")).setAsFloat(code);
    query.open();
    if (query.isEmpty())
        return {};
    return upperAsciiOnly(query.fieldByName(QStringLiteral("NOME")).asString());
}

QStringList valorCampoSql(const QString &tables, const QString &column, const QString &keyColumn, const QString &extra)
{
    QStringList sql{QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + tables + QStringLiteral(" WHERE ")
        + keyColumn + QStringLiteral(" = :1")};
    if (!extra.isEmpty())
        sql << QStringLiteral("AND (") + extra + QLatin1Char(')');
    return sql;
}

QVariant GetValorCampo(
    const QString &tables, const QString &column, const QString &keyColumn, const QString &extra, const QVariant &key)
{
    LookupQuery query;
    query.sql() = valorCampoSql(tables, column, keyColumn, extra);
    query.paramByName(QStringLiteral("1")).setAsString(keyText(key));
    query.open();
    return query.isEmpty() ? QVariant() : query.field(0).value();
}

qint32 GetEmpresaPadrao()
{
    LookupQuery query;
    query.sql() << QStringLiteral("select ORVEL.PKG_ORVEL.Get_Empresa EMPRESA from dual");
    query.open();
    return qint32(query.fieldByName(QStringLiteral("EMPRESA")).asInteger());
}

double GetDataServidor()
{
    LookupQuery query;
    query.sql() << QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL");
    query.open();
    return format::toDays(query.fieldByName(QStringLiteral("Data")).asDateTime());
}

} // namespace session
