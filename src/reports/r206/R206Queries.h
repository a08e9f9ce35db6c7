#pragma once

#include <QStringList>
#include <QVariant>

namespace db {
class Query;
}

namespace r206 {

// The company box's list: codigo_empresa and "(" + TO_CHAR(code, '09') + ") " + legal name, for the
// companies the session's user may see, ordered by the plain legal name.
QStringList empresaSql();

// The main traceability query: one row per combination of product, lot and traceability data on a
// shipment, with box count and summed weights; parameters CODIGO_EMPRESA and SEQUENCIAL_ROMANEIO,
// each written in both parts of the union.
QStringList relatorioEmbarqueSql();

// Names of the main query's 24 result columns, in order.
QStringList relatorioEmbarqueColumns();

// The shipment search of the window: shipments of a company departing on a date, with their sales
// region. The date text enters as one string literal (its single quotes doubled); the company, the
// company list's code, only as a whole number: anything else (no company, a text or a fraction
// read from the list) is written NULL, which lists no shipment.
QString romaneioSearchSql(const QString &dateText, const QVariant &empresa);

// The name of the shipment's sales region, null when the shipment or its region is missing.
QVariant regiaoRomaneio(double romaneio);

// Binds company and shipment (as floats) and opens the main query.
void openRelatorioEmbarque(db::Query &query, double empresa, double romaneio);

} // namespace r206
