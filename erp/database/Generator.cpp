#include "Generator.h"

#include "Seed.h"
#include "platform/db/sqlite/Connection.h"
#include "platform/db/sqlite/EngineError.h"
#include "platform/db/sqlite/Statement.h"
#include "platform/db/DatabaseError.h"

#include <QRandomGenerator>
#include <cmath>
#include <vector>

namespace erp {

namespace {

struct Product
{
    qint64 sequential;
    int shelfDays;
};

QString isoDate(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

QString isoDateTime(const QDate &date, int minutesOfDay)
{
    return QStringLiteral("%1 %2:%3:00")
        .arg(isoDate(date))
        .arg(minutesOfDay / 60, 2, 10, QLatin1Char('0'))
        .arg(minutesOfDay % 60, 2, 10, QLatin1Char('0'));
}

qint64 nextId(sqlite3 *db, const QString &table, const QString &column, qint64 floor)
{
    const qint64 current = db::sqlite::scalar(db, QStringLiteral("SELECT max(%1) FROM %2").arg(column, table)).toLongLong();
    return std::max(current + 1, floor);
}

std::vector<qint64> column(sqlite3 *db, const QString &sql)
{
    std::vector<qint64> values;
    db::sqlite::Statement select(db, sql);
    while (select.step())
        values.push_back(select.integer(0));
    return values;
}

double roundTo(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

} // namespace

ShipmentRef generateShipment(
    sqlite3 *db, int boxes, std::optional<int> company, const QDate &departure, const QString &userForReferenceData)
{
    if (boxes < 1)
        db::raiseOracleError(20001, QStringLiteral("the number of boxes must be at least 1"));
    db::sqlite::Transaction transaction(db);
    loadReferenceData(db, userForReferenceData);

    ShipmentRef ref;
    if (company) {
        db::sqlite::Statement find(db, QStringLiteral("SELECT 1 FROM orvel_fis.empresa WHERE codigo_empresa = ?1"));
        find.bind(1, qint64(*company));
        if (!find.step())
            db::raiseOracleError(20001, QStringLiteral("company %1 does not exist").arg(*company));
        ref.company = *company;
    } else {
        ref.company
            = int(db::sqlite::scalar(db, QStringLiteral("SELECT min(codigo_empresa) FROM orvel_fis.empresa")).toLongLong());
    }
    ref.shipment = nextId(db, QStringLiteral("orvel_ven.romaneio"), QStringLiteral("sequencial_romaneio"), 1);

    // Seeded by the shipment number: the same database state always gives the same shipment.
    QRandomGenerator random(quint32(ref.shipment * 2654435761u));
    const auto pick = [&](const auto &values) { return values[random.bounded(int(values.size()))]; };

    std::vector<Product> products;
    {
        db::sqlite::Statement select(db,
            QStringLiteral("SELECT pr.sequencial_produto, coalesce(pr.dias_validade, 90) "
                           "FROM orvel_ven.produto pr JOIN orvel_mat.material ma "
                           "ON ma.codigo_material = pr.codigo_material ORDER BY 1"));
        while (select.step())
            products.push_back({select.integer(0), int(select.integer(1))});
    }
    const std::vector<qint64> clients
        = column(db, QStringLiteral("SELECT codigo_cliente FROM orvel_fin.cliente ORDER BY 1"));
    const std::vector<qint64> regions
        = column(db, QStringLiteral("SELECT sequencial_regiao_venda FROM orvel_fin.regiao_venda ORDER BY 1"));
    const std::vector<qint64> suppliers
        = column(db, QStringLiteral("SELECT id_entidade FROM orvel_mat.fornecedor ORDER BY 1"));
    const std::vector<qint64> tableItems
        = column(db, QStringLiteral("SELECT id_item_tabela_pcp FROM orvel_pcp.item_tabela_pcp ORDER BY 1"));
    const std::vector<qint64> productionLines
        = column(db, QStringLiteral("SELECT id_linha_producao FROM orvel_pcp.linha_producao ORDER BY 1"));
    if (products.empty() || clients.empty())
        db::raiseOracleError(20001, QStringLiteral("the database has no products or clients to ship"));
    qint64 companySif = 0;
    {
        db::sqlite::Statement select(
            db, QStringLiteral("SELECT coalesce(sif, 0) FROM orvel_fis.empresa WHERE codigo_empresa = ?1"));
        select.bind(1, qint64(ref.company));
        if (select.step())
            companySif = select.integer(0);
    }

    // The shipment and its receptions: one slaughter-traceable reception for traced lots, one own
    // production reception for the untraced ones.
    db::sqlite::Statement shipment(db,
        QStringLiteral("INSERT INTO orvel_ven.romaneio (sequencial_romaneio, codigo_empresa, "
                       "data, data_saida, sequencial_regiao_venda, carregamento) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
    shipment.bind(1, ref.shipment)
        .bind(2, qint64(ref.company))
        .bind(3, isoDateTime(departure.addDays(-1), 7 * 60 + random.bounded(600)))
        .bind(4, isoDate(departure))
        .bind(5, regions.empty() ? QVariant() : QVariant(pick(regions)))
        .bind(6, random.bounded(10) < 7 ? QVariant(qint64(100 + ref.shipment % 900)) : QVariant());
    shipment.run();

    const qint64 tracedReception
        = nextId(db, QStringLiteral("orvel_ven.recepcao_produto"), QStringLiteral("id_recepcao_produto"), 9001);
    const qint64 ownReception = tracedReception + 1;
    db::sqlite::Statement reception(db,
        QStringLiteral("INSERT INTO orvel_ven.recepcao_produto (id_recepcao_produto, "
                       "codigo_empresa, id_entidade, data_recepcao, "
                       "utiliza_rastreabilidade_abate, tipo_certificado, certificado_sanitario, "
                       "numero_nota_entrada, serie) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"));
    reception.bind(1, tracedReception)
        .bind(2, qint64(ref.company))
        .bind(3, suppliers.empty() ? QVariant() : QVariant(pick(suppliers)))
        .bind(4, isoDate(departure.addDays(-10)))
        .bind(5, qint64(1))
        .bind(6, QStringLiteral("CSI"))
        .bind(7, QStringLiteral("CSI-RS-%1").arg(tracedReception, 6, 10, QLatin1Char('0')))
        .bind(8, qint64(40000 + tracedReception % 10000))
        .bind(9, QStringLiteral("1"));
    reception.run();
    reception.bind(1, ownReception)
        .bindNull(3)
        .bind(5, qint64(0))
        .bind(6, QStringLiteral("PRÓPRIO"))
        .bindNull(7)
        .bindNull(8)
        .bindNull(9);
    reception.run();

    db::sqlite::Statement order(db,
        QStringLiteral("INSERT INTO orvel_ven.pedido (sequencial_pedido, codigo_empresa, "
                       "codigo_cliente, sequencial_romaneio, data_pedido) VALUES (?1, ?2, ?3, ?4, ?5)"));
    db::sqlite::Statement item(db,
        QStringLiteral("INSERT INTO orvel_ven.item_pedido (sequencial_item_pedido, "
                       "sequencial_pedido, sequencial_produto, quantidade) VALUES (?1, ?2, ?3, ?4)"));
    db::sqlite::Statement box(db,
        QStringLiteral("INSERT INTO orvel_ven.item_pedido_lote (id_item_pedido_lote, "
                       "sequencial_item_pedido, sequencial_produto, peso) VALUES (?1, ?2, ?3, ?4)"));
    db::sqlite::Statement tracedItem(db,
        QStringLiteral("INSERT INTO orvel_pcp.recepcao_item_rastreado "
                       "(id_recepcao_item_rastreado, id_recepcao_produto, sif, data_producao, "
                       "tipo, documento) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
    db::sqlite::Statement lot(db,
        QStringLiteral("INSERT INTO orvel_pcp.lote_entrada (id_lote_entrada, id_item_pedido_lote, "
                       "id_item_tabela_pcp, id_linha_producao, id_parametro_lote, id_rastreio_origem, "
                       "id_recepcao_origem, data_etiqueta, data_abate, data_impressa, data_producao, "
                       "data_validade, tara_total, codigo_sif, certificado_sanitario) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)"));

    qint64 orderId = nextId(db, QStringLiteral("orvel_ven.pedido"), QStringLiteral("sequencial_pedido"), 50001);
    qint64 itemId
        = nextId(db, QStringLiteral("orvel_ven.item_pedido"), QStringLiteral("sequencial_item_pedido"), 600001);
    qint64 boxId
        = nextId(db, QStringLiteral("orvel_ven.item_pedido_lote"), QStringLiteral("id_item_pedido_lote"), 700001);
    qint64 lotId = nextId(db, QStringLiteral("orvel_pcp.lote_entrada"), QStringLiteral("id_lote_entrada"), 800001);
    qint64 tracedId = nextId(
        db, QStringLiteral("orvel_pcp.recepcao_item_rastreado"), QStringLiteral("id_recepcao_item_rastreado"), 9101);

    // Orders of 40 to 400 boxes, items of up to 4 lots each.
    int remaining = boxes;
    while (remaining > 0) {
        const int orderBoxes = std::min(remaining, 40 + random.bounded(361));
        order.bind(1, orderId)
            .bind(2, qint64(ref.company))
            .bind(3, pick(clients))
            .bind(4, ref.shipment)
            .bind(5, isoDate(departure.addDays(-1 - random.bounded(5))));
        order.run();

        int orderRemaining = orderBoxes;
        while (orderRemaining > 0) {
            const Product product = pick(products);
            const int itemBoxes = std::min(orderRemaining, 6 + random.bounded(155));
            item.bind(1, itemId).bind(2, orderId).bind(3, product.sequential).bind(4, qint64(itemBoxes));
            item.run();

            int itemRemaining = itemBoxes;
            while (itemRemaining > 0) {
                const int lotBoxes = std::min(itemRemaining, 6 + random.bounded(55));
                const QDate slaughter = departure.addDays(-3 - random.bounded(12));
                const QDate printed = slaughter.addDays(1 + random.bounded(2));
                const int kind = random.bounded(100);
                const bool traced = kind < 40;
                QVariant slaughterDate = isoDate(slaughter);
                if (!traced && kind >= 94)
                    slaughterDate = kind >= 97 ? QVariant() : QVariant(QStringLiteral("1899-12-30"));
                const QVariant productionDate = random.bounded(10) == 0 ? QVariant() : QVariant(isoDate(printed));
                const QVariant tableItem
                    = tableItems.empty() || random.bounded(5) == 0 ? QVariant() : QVariant(pick(tableItems));
                const QVariant line = productionLines.empty() ? QVariant() : QVariant(pick(productionLines));
                const double tare = roundTo(0.4 + random.bounded(0.9), 2);
                const QString certificate
                    = QStringLiteral("CSN-%1-%2").arg(companySif).arg(lotId % 100000, 5, 10, QLatin1Char('0'));

                QVariant origin;
                if (traced) {
                    origin = tracedId;
                    tracedItem.bind(1, tracedId)
                        .bind(2, tracedReception)
                        .bind(3, random.bounded(4) == 0 ? QVariant() : QVariant(qint64(3000 + random.bounded(900))))
                        .bind(4, random.bounded(6) == 0 ? QVariant() : QVariant(isoDate(slaughter.addDays(1))))
                        .bind(5, QStringLiteral("CSI"))
                        .bind(6,
                            QStringLiteral("CSI-RS-%1-%2")
                                .arg(tracedReception)
                                .arg(tracedId % 100, 2, 10, QLatin1Char('0')));
                    tracedItem.run();
                    ++tracedId;
                }

                for (int n = 0; n < lotBoxes; ++n) {
                    box.bind(1, boxId)
                        .bind(2, itemId)
                        .bind(3, product.sequential)
                        .bind(4, roundTo(10.0 + random.bounded(20.0), 3));
                    box.run();
                    lot.bind(1, lotId++)
                        .bind(2, boxId++)
                        .bind(3, tableItem)
                        .bind(4, line)
                        .bind(5, qint64(1 + random.bounded(2)))
                        .bind(6, origin)
                        .bind(7, traced ? QVariant() : QVariant(ownReception))
                        .bind(8, isoDateTime(printed, 6 * 60 + random.bounded(12 * 60)))
                        .bind(9, slaughterDate)
                        .bind(10, isoDate(printed))
                        .bind(11, productionDate)
                        .bind(12, isoDate(slaughter.addDays(product.shelfDays)))
                        .bind(13, tare)
                        .bind(14, companySif == 0 ? QVariant() : QVariant(companySif))
                        .bind(15, traced ? QVariant() : QVariant(certificate));
                    lot.run();
                }
                itemRemaining -= lotBoxes;
            }
            orderRemaining -= itemBoxes;
            ++itemId;
        }
        remaining -= orderBoxes;
        ++orderId;
    }
    transaction.commit();
    return ref;
}

} // namespace erp
