/*
 * Fills the attached schemas with made-up shipments: a header, two receptions, then orders split
 * into items, lots and boxes. generateShipments opens the transaction, loads reference data, reads
 * the rows to choose from into memory and calls ShipmentWriter once per shipment. The writer
 * shares its prepared statements and running key counters between shipments but reseeds its random
 * generator for each one. Parents are written before their children, because the children bind
 * keys still held in the counters.
 */
#include "Generator.h"

#include "Seed.h"
#include "platform/db/sqlite/Connection.h"
#include "platform/db/sqlite/EngineError.h"
#include "platform/db/sqlite/Statement.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/LongWork.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace erp {

namespace {

// A product that can be shipped; shelfDays is added to the slaughter date to give a lot's expiry
// date.
struct Product
{
    qint64 sequential;
    int shelfDays;
};

QString isoDate(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

// Minutes are counted from midnight and not carried into the next day, so they must stay below
// 1440. For example, 425 gives 07:05:00.
QString isoDateTime(const QDate &date, int minutesOfDay)
{
    return QStringLiteral("%1 %2:%3:00")
        .arg(isoDate(date))
        .arg(minutesOfDay / 60, 2, 10, QLatin1Char('0'))
        .arg(minutesOfDay % 60, 2, 10, QLatin1Char('0'));
}

// On an empty table max() is null, which reads as 0, so the floor is returned. With a highest key
// of 9500 and a floor of 9001 the result is 9501. Table and column go into the SQL as text, since
// identifiers cannot be bound, so pass only fixed names.
qint64 nextId(sqlite3 *db, const QString &table, const QString &column, qint64 floor)
{
    const qint64 current = db::sqlite::scalar(db, QStringLiteral("SELECT max(%1) FROM %2").arg(column, table)).toLongLong();
    return std::max(current + 1, floor);
}

// The key the next row of `table` (one of generatedTables) takes.
qint64 nextKey(sqlite3 *db, const char *table, const BulkShipments &bulk)
{
    const auto *entry = std::find_if(std::begin(generatedTables), std::end(generatedTables),
        [&](const GeneratedTable &generated) { return qstrcmp(generated.table, table) == 0; });
    // The name must be listed in generatedTables, spelled the same way; the assertion checks this
    // in debug builds only.
    Q_ASSERT(entry != std::end(generatedTables));
    const QString name = QLatin1String(table);
    // A table absent from keysFrom yields 0 there, so its firstKey decides. With firstKey 9001,
    // keysFrom 20000 and a highest key of 9500, the next key is 20000.
    return nextId(db, name, QLatin1String(entry->key), std::max(entry->firstKey, bulk.keysFrom.value(name)));
}

// Keeps the order of the query, on which the repeatable picks depend.
std::vector<qint64> column(sqlite3 *db, const QString &sql)
{
    std::vector<qint64> values;
    db::sqlite::Statement select(db, sql);
    while (select.step())
        values.push_back(select.integer(0));
    return values;
}

// Rounds by scaling: 12.3456 with 3 decimals becomes 12345.6, then 12346, then 12.346.
double roundTo(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// What a shipment is made of: the rows it picks from.
struct ReferenceRows
{
    // Products and clients are never empty once readReferenceRows returns; the other lists may be,
    // and their columns are then left null.
    std::vector<Product> products;
    std::vector<qint64> clients;
    std::vector<qint64> regions;
    std::vector<qint64> suppliers;
    std::vector<qint64> tableItems;
    std::vector<qint64> productionLines;
    // 0 stands for a company without a number; its lots store null instead.
    qint64 companySif = 0;
};

// Without a company the lowest code is taken, so reference data must be loaded first; a given
// company must exist, or the call throws.
int resolveCompany(sqlite3 *db, std::optional<int> company)
{
    if (!company)
        return int(
            db::sqlite::scalar(db, QStringLiteral("SELECT min(codigo_empresa) FROM orvel_fis.empresa")).toLongLong());
    db::sqlite::Statement find(db, QStringLiteral("SELECT 1 FROM orvel_fis.empresa WHERE codigo_empresa = ?1"));
    find.bind(1, qint64(*company));
    if (!find.step())
        db::raiseOracleError(20001, QStringLiteral("company %1 does not exist").arg(*company));
    return *company;
}

// Every list is ordered by its key because rows are picked by position: the same seed must meet
// the same row at the same index.
ReferenceRows readReferenceRows(sqlite3 *db, int company)
{
    ReferenceRows rows;
    // The join leaves out products without a material, and a missing shelf life counts as 90 days.
    db::sqlite::Statement products(db,
        QStringLiteral("SELECT pr.sequencial_produto, coalesce(pr.dias_validade, 90) "
                       "FROM orvel_ven.produto pr JOIN orvel_mat.material ma "
                       "ON ma.codigo_material = pr.codigo_material ORDER BY 1"));
    while (products.step())
        rows.products.push_back({products.integer(0), int(products.integer(1))});
    rows.clients = column(db, QStringLiteral("SELECT codigo_cliente FROM orvel_fin.cliente ORDER BY 1"));
    rows.regions = column(db, QStringLiteral("SELECT sequencial_regiao_venda FROM orvel_fin.regiao_venda ORDER BY 1"));
    rows.suppliers = column(db, QStringLiteral("SELECT id_entidade FROM orvel_mat.fornecedor ORDER BY 1"));
    rows.tableItems = column(db, QStringLiteral("SELECT id_item_tabela_pcp FROM orvel_pcp.item_tabela_pcp ORDER BY 1"));
    rows.productionLines
        = column(db, QStringLiteral("SELECT id_linha_producao FROM orvel_pcp.linha_producao ORDER BY 1"));
    // Checked here because pick() has no guard of its own against an empty list.
    if (rows.products.empty() || rows.clients.empty())
        db::raiseOracleError(20001, QStringLiteral("the database has no products or clients to ship"));
    db::sqlite::Statement sif(
        db, QStringLiteral("SELECT coalesce(sif, 0) FROM orvel_fis.empresa WHERE codigo_empresa = ?1"));
    sif.bind(1, qint64(company));
    if (sif.step())
        rows.companySif = sif.integer(0);
    return rows;
}

// Writes shipments' rows; each shipment is seeded by its number, so the same database state always
// gives the same shipment. The order of the random draws is part of that promise. The statements
// are prepared once and the next keys counted on from the first shipment, so that many shipments
// in one transaction cost only their rows.
class ShipmentWriter
{
public:
    // Reads the next keys once, so nothing else may insert into these tables while the writer is
    // in use.
    ShipmentWriter(sqlite3 *db, ReferenceRows rows, const BulkShipments &bulk);

    void write(const ShipmentRef &ref, const QDate &departure, int boxes);

private:
    // Takes one random draw, giving an index from 0 to size - 1; the list must not be empty.
    template <typename Values> auto pick(const Values &values)
    {
        return values[m_random.bounded(int(values.size()))];
    }
    // An empty list takes no draw, so filling or emptying a reference table also changes the
    // values drawn after it.
    QVariant pickOrNull(const std::vector<qint64> &values)
    {
        return values.empty() ? QVariant() : QVariant(pick(values));
    }
    void writeHeader();
    void writeReceptions();
    void writeOrders(int boxes);
    void writeOrder(int boxes);
    void writeItem(const Product &product, int boxes);
    void writeLot(const Product &product, int boxes);
    QVariant writeTracedItem(const QDate &slaughter);
    void report();

    sqlite3 *m_db;
    ShipmentRef m_ref;
    QDate m_departure;
    ReferenceRows m_rows;
    QRandomGenerator m_random;
    // A reference into the caller's BulkShipments, which must therefore outlive the writer.
    const GenerationProgress &m_progress;
    // Both box totals cover all shipments of the run, not just the current one.
    qint64 m_boxesTotal = 0;
    qint64 m_boxesWritten = 0;
    // Next free reception key; the two fields below hold the keys the current shipment's lots
    // refer to.
    qint64 m_receptionId = 0;
    qint64 m_tracedReception = 0;
    qint64 m_ownReception = 0;
    qint64 m_orderId = 0;
    qint64 m_itemId = 0;
    qint64 m_boxId = 0;
    qint64 m_lotId = 0;
    qint64 m_tracedId = 0;
    std::unique_ptr<db::sqlite::Statement> m_shipment, m_reception, m_order, m_item, m_box, m_tracedItem, m_lot;
};

// The box total is multiplied in 64 bits, so large shipment and box counts do not overflow an int.
ShipmentWriter::ShipmentWriter(sqlite3 *db, ReferenceRows rows, const BulkShipments &bulk)
    : m_db(db), m_rows(std::move(rows)), m_progress(bulk.progress),
      m_boxesTotal(qint64(bulk.shipments) * qint64(bulk.boxes))
{
    const auto prepare = [&](const char *sql) { return std::make_unique<db::sqlite::Statement>(m_db, QLatin1String(sql)); };
    m_shipment = prepare("INSERT INTO orvel_ven.romaneio (sequencial_romaneio, codigo_empresa, "
                         "data, data_saida, sequencial_regiao_venda, carregamento) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    m_reception = prepare("INSERT INTO orvel_ven.recepcao_produto (id_recepcao_produto, "
                          "codigo_empresa, id_entidade, data_recepcao, "
                          "utiliza_rastreabilidade_abate, tipo_certificado, certificado_sanitario, "
                          "numero_nota_entrada, serie) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    m_order = prepare("INSERT INTO orvel_ven.pedido (sequencial_pedido, codigo_empresa, "
                      "codigo_cliente, sequencial_romaneio, data_pedido) VALUES (?1, ?2, ?3, ?4, ?5)");
    m_item = prepare("INSERT INTO orvel_ven.item_pedido (sequencial_item_pedido, "
                     "sequencial_pedido, sequencial_produto, quantidade) VALUES (?1, ?2, ?3, ?4)");
    m_box = prepare("INSERT INTO orvel_ven.item_pedido_lote (id_item_pedido_lote, "
                    "sequencial_item_pedido, sequencial_produto, peso) VALUES (?1, ?2, ?3, ?4)");
    m_tracedItem = prepare("INSERT INTO orvel_pcp.recepcao_item_rastreado "
                           "(id_recepcao_item_rastreado, id_recepcao_produto, sif, data_producao, "
                           "tipo, documento) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    m_lot = prepare("INSERT INTO orvel_pcp.lote_entrada (id_lote_entrada, id_item_pedido_lote, "
                    "id_item_tabela_pcp, id_linha_producao, id_parametro_lote, id_rastreio_origem, "
                    "id_recepcao_origem, data_etiqueta, data_abate, data_impressa, data_producao, "
                    "data_validade, tara_total, codigo_sif, certificado_sanitario) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)");
    // The shipment's own key is missing here because generateShipments counts it and passes it in
    // through ShipmentRef.
    m_receptionId = nextKey(m_db, "orvel_ven.recepcao_produto", bulk);
    m_orderId = nextKey(m_db, "orvel_ven.pedido", bulk);
    m_itemId = nextKey(m_db, "orvel_ven.item_pedido", bulk);
    m_boxId = nextKey(m_db, "orvel_ven.item_pedido_lote", bulk);
    m_lotId = nextKey(m_db, "orvel_pcp.lote_entrada", bulk);
    m_tracedId = nextKey(m_db, "orvel_pcp.recepcao_item_rastreado", bulk);
}

void ShipmentWriter::write(const ShipmentRef &ref, const QDate &departure, int boxes)
{
    m_ref = ref;
    m_departure = departure;
    // Must come before the first draw. The multiplication spreads neighbouring numbers over the
    // 32-bit range: shipment 1 seeds with 2654435761, shipment 2 wraps round to 1013904226.
    m_random.seed(quint32(ref.shipment * 2654435761u));
    writeHeader();
    writeReceptions();
    writeOrders(boxes);
}

// Tells the caller how far the work is; a caller that answers false cancels it (ORA-01013), and the
// transaction is rolled back.
void ShipmentWriter::report()
{
    // Without a callback the work simply goes on.
    if (m_progress && !m_progress(m_boxesWritten, m_boxesTotal))
        db::raiseOracleError(1013, QStringLiteral("user requested cancel of current operation"));
}

void ShipmentWriter::writeHeader()
{
    // Chained calls evaluate left to right, so the draws happen in the order written; moving a
    // bind that draws changes the generated shipment. The time falls between 07:00 and 16:59 on
    // the day before departure. About 70% get a loading number from 100 to 999, such as 434 for
    // shipment 1234.
    m_shipment->bind(1, m_ref.shipment)
        .bind(2, qint64(m_ref.company))
        .bind(3, isoDateTime(m_departure.addDays(-1), 7 * 60 + m_random.bounded(600)))
        .bind(4, isoDate(m_departure))
        .bind(5, pickOrNull(m_rows.regions))
        .bind(6, m_random.bounded(10) < 7 ? QVariant(qint64(100 + m_ref.shipment % 900)) : QVariant());
    m_shipment->run();
}

// One slaughter-traceable reception for traced lots, one own production reception for the others.
void ShipmentWriter::writeReceptions()
{
    m_tracedReception = m_receptionId;
    m_ownReception = m_tracedReception + 1;
    // Each shipment uses up two keys: 9001 and 9002 for the first in an empty table, then 9003 and
    // 9004.
    m_receptionId += 2;
    db::sqlite::Statement &reception = *m_reception;
    reception.bind(1, m_tracedReception)
        .bind(2, qint64(m_ref.company))
        .bind(3, pickOrNull(m_rows.suppliers))
        .bind(4, isoDate(m_departure.addDays(-10)))
        .bind(5, qint64(1))
        .bind(6, QStringLiteral("CSI"))
        .bind(7, QStringLiteral("CSI-RS-%1").arg(m_tracedReception, 6, 10, QLatin1Char('0')))
        .bind(8, qint64(40000 + m_tracedReception % 10000))
        .bind(9, QStringLiteral("1"));
    reception.run();
    // Company and reception date are not bound again: they carry over from the first row. Whatever
    // must differ has to be rebound or set to null.
    reception.bind(1, m_ownReception)
        .bindNull(3)
        .bind(5, qint64(0))
        .bind(6, QStringLiteral("PRÓPRIO"))
        .bindNull(7)
        .bindNull(8)
        .bindNull(9);
    reception.run();
}

// Orders of 40 to 400 boxes.
void ShipmentWriter::writeOrders(int boxes)
{
    for (int remaining = boxes; remaining > 0;) {
        db::reportWork("Gerando caixas: %1 de %2", boxes - remaining, boxes);
        // The draw gives 40 to 400, but the last order takes what is left and may be smaller: with
        // 100 remaining and a draw of 290, it gets 100.
        const int orderBoxes = std::min(remaining, 40 + m_random.bounded(361));
        writeOrder(orderBoxes);
        remaining -= orderBoxes;
        // Advanced only after the whole order is written, since its items bind m_orderId as their
        // parent.
        ++m_orderId;
        m_boxesWritten += orderBoxes;
        report();
    }
}

// Items of 6 to 160 boxes.
void ShipmentWriter::writeOrder(int boxes)
{
    // The order date lies one to five days before departure.
    m_order->bind(1, m_orderId)
        .bind(2, qint64(m_ref.company))
        .bind(3, pick(m_rows.clients))
        .bind(4, m_ref.shipment)
        .bind(5, isoDate(m_departure.addDays(-1 - m_random.bounded(5))));
    m_order->run();
    for (int remaining = boxes; remaining > 0;) {
        // Drawn anew for each item, so one order may hold several items of the same product.
        const Product product = pick(m_rows.products);
        const int itemBoxes = std::min(remaining, 6 + m_random.bounded(155));
        writeItem(product, itemBoxes);
        remaining -= itemBoxes;
        ++m_itemId;
    }
}

// Lots of 6 to 60 boxes.
void ShipmentWriter::writeItem(const Product &product, int boxes)
{
    // The quantity is the number of boxes, and the lots below add up to exactly that.
    m_item->bind(1, m_itemId).bind(2, m_orderId).bind(3, product.sequential).bind(4, qint64(boxes));
    m_item->run();
    for (int remaining = boxes; remaining > 0;) {
        const int lotBoxes = std::min(remaining, 6 + m_random.bounded(55));
        writeLot(product, lotBoxes);
        remaining -= lotBoxes;
    }
}

// Adds the origin row of one traced lot and returns its key, moving the counter on. About a
// quarter have no sif and a sixth no production date; a second draw is taken only when the sif is
// present.
QVariant ShipmentWriter::writeTracedItem(const QDate &slaughter)
{
    m_tracedItem->bind(1, m_tracedId)
        .bind(2, m_tracedReception)
        .bind(3, m_random.bounded(4) == 0 ? QVariant() : QVariant(qint64(3000 + m_random.bounded(900))))
        .bind(4, m_random.bounded(6) == 0 ? QVariant() : QVariant(isoDate(slaughter.addDays(1))))
        .bind(5, QStringLiteral("CSI"))
        .bind(6,
            QStringLiteral("CSI-RS-%1-%2").arg(m_tracedReception).arg(m_tracedId % 100, 2, 10, QLatin1Char('0')));
    m_tracedItem->run();
    return m_tracedId++;
}

// 40% traced through the slaughter reception; of the others some have the slaughter date
// 30/12/1899 or none.
void ShipmentWriter::writeLot(const Product &product, int boxes)
{
    // Slaughter is 3 to 14 days before departure and printing 1 or 2 days later, so printing
    // always falls at least one day before departure.
    const QDate slaughter = m_departure.addDays(-3 - m_random.bounded(12));
    const QDate printed = slaughter.addDays(1 + m_random.bounded(2));
    const int kind = m_random.bounded(100);
    const bool traced = kind < 40;
    // Of the values 0 to 99, those below 40 are traced, 40 to 93 keep the real slaughter date, 94
    // to 96 store 1899-12-30 and 97 to 99 store null.
    QVariant slaughterDate = isoDate(slaughter);
    if (!traced && kind >= 94)
        slaughterDate = kind >= 97 ? QVariant() : QVariant(QStringLiteral("1899-12-30"));
    const QVariant productionDate = m_random.bounded(10) == 0 ? QVariant() : QVariant(isoDate(printed));
    const QVariant tableItem
        = m_rows.tableItems.empty() || m_random.bounded(5) == 0 ? QVariant() : QVariant(pick(m_rows.tableItems));
    const QVariant line = pickOrNull(m_rows.productionLines);
    const double tare = roundTo(0.4 + m_random.bounded(0.9), 2);
    const qint64 sif = m_rows.companySif;
    // Numbered after the key of the lot's first box row, so it must be built before the loop
    // advances m_lotId: 800001 ends in 00001.
    const QString certificate = QStringLiteral("CSN-%1-%2").arg(sif).arg(m_lotId % 100000, 5, 10, QLatin1Char('0'));
    // The origin row goes in before the lot rows that refer to it.
    const QVariant origin = traced ? writeTracedItem(slaughter) : QVariant();

    // What all boxes of the lot share is bound once; the statements keep their bindings.
    m_box->bind(2, m_itemId).bind(3, product.sequential);
    // Exactly one origin is set: a traced lot points to its traced item, any other to the
    // shipment's own reception and carries a certificate. The expiry date counts from the drawn
    // slaughter date, even where the stored one is null or 1899-12-30.
    m_lot->bind(3, tableItem)
        .bind(4, line)
        .bind(6, origin)
        .bind(7, traced ? QVariant() : QVariant(m_ownReception))
        .bind(9, slaughterDate)
        .bind(10, isoDate(printed))
        .bind(11, productionDate)
        .bind(12, isoDate(slaughter.addDays(product.shelfDays)))
        .bind(13, tare)
        .bind(14, sif == 0 ? QVariant() : QVariant(sif))
        .bind(15, traced ? QVariant() : QVariant(certificate));
    // Each box becomes one row in both tables, so a lot here is just a run of rows sharing the
    // values bound above. The box row goes first because the lot row refers to its key, and
    // m_boxId advances only as that reference is bound.
    for (int n = 0; n < boxes; ++n) {
        m_box->bind(1, m_boxId).bind(4, roundTo(10.0 + m_random.bounded(20.0), 3));
        m_box->run();
        m_lot->bind(1, m_lotId++)
            .bind(2, m_boxId++)
            .bind(5, qint64(1 + m_random.bounded(2)))
            .bind(8, isoDateTime(printed, 6 * 60 + m_random.bounded(12 * 60)));
        m_lot->run();
    }
}

} // namespace

// A bulk run of one shipment, without progress reports or key floors; createDatabase calls it with
// its own Transaction already open on the connection.
ShipmentRef generateShipment(
    sqlite3 *db, int boxes, std::optional<int> company, const QDate &departure, const QString &userForReferenceData)
{
    BulkShipments bulk;
    bulk.boxes = boxes;
    bulk.company = company;
    bulk.lastDeparture = departure;
    return generateShipments(db, bulk, userForReferenceData);
}

ShipmentRef generateShipments(sqlite3 *db, const BulkShipments &bulk, const QString &userForReferenceData)
{
    // Also protects the division by bulk.boxes further down.
    if (bulk.boxes < 1)
        db::raiseOracleError(20001, QStringLiteral("the number of boxes must be at least 1"));
    if (bulk.shipments < 1)
        db::raiseOracleError(20001, QStringLiteral("the number of shipments must be at least 1"));
    db::sqlite::Transaction transaction(db);
    // Has to precede resolveCompany and readReferenceRows, which read the rows it may add.
    loadReferenceData(db, userForReferenceData);

    ShipmentRef ref;
    ref.company = resolveCompany(db, bulk.company);
    ref.shipment = nextKey(db, "orvel_ven.romaneio", bulk);
    ShipmentWriter writer(db, readReferenceRows(db, ref.company), bulk);
    // At the default 6000 boxes a day, shipments of 1500 boxes leave four a day. A shipment larger
    // than the daily amount would give 0, so at least 1 is kept for the division below.
    const int perDay = std::max(1, bulk.boxesPerDay / bulk.boxes);
    for (int n = 0; n < bulk.shipments; ++n) {
        // Counts back from the last shipment: with 10 shipments at four a day, the last four leave
        // on lastDeparture, the four before a day earlier and the first two a day before that.
        const int daysBeforeLast = (bulk.shipments - 1 - n) / perDay;
        writer.write(ref, bulk.lastDeparture.addDays(-daysBeforeLast), bulk.boxes);
        // Not advanced after the final shipment, so that the returned ref names the last one
        // written.
        if (n + 1 < bulk.shipments)
            ++ref.shipment;
    }
    transaction.commit();
    return ref;
}

} // namespace erp
