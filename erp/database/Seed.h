#pragma once

#include <QString>

struct sqlite3;

namespace erp {

// Every database gets the error wordings; the demo seed adds a meat-processing company's data.
void loadErrorWordings(sqlite3 *db);
// Companies, regions, clients, materials, product lines, products, suppliers and production tables,
// with `user` allowed to see companies 1 and 2 (company 3 stays hidden from it). Skipped when the
// companies table already has rows.
void loadReferenceData(sqlite3 *db, const QString &user);
// Reference data plus shipments, orders, receptions and boxes that show the traceability cases:
// traced lots through receptions with and without slaughter traceability, untraced lots with a
// slaughter date of 30/12/1899 or none, offal (line origin 'M'), identical boxes, a product without
// line, shipments with and without loading number, and an empty shipment.
void loadDemoSeed(sqlite3 *db, const QString &user);

} // namespace erp
