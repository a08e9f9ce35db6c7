#pragma once

#include <QDate>
#include <QHash>
#include <functional>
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

// Told how many boxes are written of how many, after every order of every shipment; answering false
// cancels the generation (ORA-01013) and nothing is kept.
using GenerationProgress = std::function<bool(qint64 boxesWritten, qint64 boxesTotal)>;

// The tables generated shipments are written to, each with its key: new rows take keys above the
// table's highest, from firstKey on.
struct GeneratedTable
{
    const char *table;
    const char *key;
    qint64 firstKey;
};
inline constexpr GeneratedTable generatedTables[] = {{"orvel_ven.romaneio", "sequencial_romaneio", 1},
    {"orvel_ven.recepcao_produto", "id_recepcao_produto", 9001}, {"orvel_ven.pedido", "sequencial_pedido", 50001},
    {"orvel_ven.item_pedido", "sequencial_item_pedido", 600001},
    {"orvel_ven.item_pedido_lote", "id_item_pedido_lote", 700001},
    {"orvel_pcp.recepcao_item_rastreado", "id_recepcao_item_rastreado", 9101},
    {"orvel_pcp.lote_entrada", "id_lote_entrada", 800001}};

struct BulkShipments
{
    int shipments = 1;
    int boxes = 1500; // of each shipment
    std::optional<int> company;
    QDate lastDeparture; // of the last shipment; the ones before depart about boxesPerDay boxes a day
    int boxesPerDay = 6000;
    GenerationProgress progress;
    // Per table of generatedTables, the lowest key its new rows may take: for rows made in one copy
    // of a database and added to another, whose keys count on from there.
    QHash<QString, qint64> keysFrom;
};

// Adds `shipments` shipments as generateShipment() makes them (numbered on from the highest), all
// in one transaction with the statements prepared once; the last departs on `lastDeparture`, the
// others on the days before, about `boxesPerDay` boxes a day, as a plant ships. Returns the last.
ShipmentRef generateShipments(sqlite3 *db, const BulkShipments &bulk, const QString &userForReferenceData);

} // namespace erp
