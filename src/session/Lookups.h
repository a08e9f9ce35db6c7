#pragma once

#include <QString>
#include <QVariant>

namespace session {

// Single-value lookups on "Data_Base". Database errors travel on; a missing row is no error.

// The company's legal name with a to z raised (accented letters kept); "<Todas>" for codes <= 0,
// without asking the database.
QString GetNomeEmpresa(double code);

// SELECT column FROM tables WHERE keyColumn = :1 [AND (extra)]: the first column of the first row,
// null without a row. The fragments are the caller's own SQL; the key travels as a bound parameter.
QVariant GetValorCampo(
    const QString &tables, const QString &column, const QString &keyColumn, const QString &extra, const QVariant &key);
QStringList valorCampoSql(const QString &tables, const QString &column, const QString &keyColumn, const QString &extra);

// The session's current company (0 when the database has none).
qint32 GetEmpresaPadrao();

// The database server's clock, in days since 30/12/1899.
double GetDataServidor();

} // namespace session
