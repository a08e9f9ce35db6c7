#pragma once

#include <QDate>
#include <optional>

struct sqlite3;

namespace erp {

struct ShipmentRef
{
    int company = 0;
    qint64 shipment = 0;
};

// Adds one shipment of `boxes` boxes for `company` (default: the lowest company code) departing on
// `departure`, spread over several orders, the products that have a material, and lots of 6 to 60
// boxes, traced through a slaughter-traceable reception or not (some of the untraced with slaughter
// date 30/12/1899 or none). Every box is one row of the report's main query joins. Reference data is
// loaded first when the database has no company. Runs in one transaction on `db` (schemas attached).
// Throws db::DatabaseError for an unknown company or a count below 1.
ShipmentRef generateShipment(
    sqlite3 *db, int boxes, std::optional<int> company, const QDate &departure, const QString &userForReferenceData);

} // namespace erp
