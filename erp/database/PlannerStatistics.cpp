#include "PlannerStatistics.h"

#include "Schema.h"
#include "platform/db/sqlite/Connection.h"
#include "platform/db/sqlite/Statement.h"

#include <algorithm>

namespace erp {

namespace {

// sqlite_stat1 rows: the table's row count, then the average number of rows per value of the
// index's first column, of its first two columns, and so on.
struct StatRow
{
    const char *schema;
    const char *table;
    const char *index;
    const char *stat;
};

const StatRow fixedRows[] = {
    {"orvel", "orvel_session", "orvel_session_name", "30 3"},
    {"orvel", "usuario_empresa", "sqlite_autoindex_usuario_empresa_1", "60 6 1"},
    {"orvel", "mensagem_erro", "sqlite_autoindex_mensagem_erro_1", "500 1"},
    {"orvel", "credencial", "sqlite_autoindex_credencial_1", "20 10 1"},

    {"orvel_fis", "empresa", "sqlite_autoindex_empresa_1", "10 1"},

    {"orvel_ven", "romaneio", "sqlite_autoindex_romaneio_1", "6700 1"},
    {"orvel_ven", "romaneio", "romaneio_empresa_saida", "6700 2300 4"},
    {"orvel_ven", "pedido", "sqlite_autoindex_pedido_1", "47000 1"},
    {"orvel_ven", "pedido", "pedido_romaneio", "47000 7"},
    {"orvel_ven", "item_pedido", "sqlite_autoindex_item_pedido_1", "120000 1"},
    {"orvel_ven", "item_pedido", "item_pedido_pedido", "120000 3"},
    {"orvel_ven", "item_pedido_lote", "sqlite_autoindex_item_pedido_lote_1", "10000000 1"},
    {"orvel_ven", "item_pedido_lote", "item_pedido_lote_item", "10000000 83"},
    {"orvel_ven", "produto", "sqlite_autoindex_produto_1", "300 1"},
    {"orvel_ven", "produto", "produto_codigo", "300 1"},
    {"orvel_ven", "linha", "sqlite_autoindex_linha_1", "20 1"},
    {"orvel_ven", "recepcao_produto", "sqlite_autoindex_recepcao_produto_1", "13400 1"},

    {"orvel_pcp", "parametro_lote", "sqlite_autoindex_parametro_lote_1", "20 1"},
    {"orvel_pcp", "lote_entrada", "sqlite_autoindex_lote_entrada_1", "10000000 1"},
    {"orvel_pcp", "lote_entrada", "lote_entrada_item_pedido_lote", "10000000 1"},
    {"orvel_pcp", "item_tabela_pcp", "sqlite_autoindex_item_tabela_pcp_1", "200 1"},
    {"orvel_pcp", "linha_producao", "sqlite_autoindex_linha_producao_1", "20 1"},
    {"orvel_pcp", "recepcao_item_rastreado", "sqlite_autoindex_recepcao_item_rastreado_1", "120000 1"},
    {"orvel_pcp", "recepcao_item_rastreado", "recepcao_item_rastreado_recepcao", "120000 18"},

    {"orvel_mat", "material", "sqlite_autoindex_material_1", "300 1"},
    {"orvel_mat", "fornecedor", "sqlite_autoindex_fornecedor_1", "200 1"},

    {"orvel_fin", "cliente", "sqlite_autoindex_cliente_1", "2000 1"},
    {"orvel_fin", "regiao_venda", "sqlite_autoindex_regiao_venda_1", "30 1"},
};

bool hasStatTable(sqlite3 *db, const QString &schema)
{
    return db::sqlite::scalar(db,
               QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type = 'table' AND name = 'sqlite_stat1'")
                   .arg(schema))
               .toLongLong()
        > 0;
}

} // namespace

void writePlannerStatistics(sqlite3 *db)
{
    for (const QString &schema : schemaNames()) {
        if (!db::sqlite::hasSchema(db, schema))
            continue;
        // ANALYZE of the schema table alone creates sqlite_stat1 and gathers nothing; run again
        // after the rows are written, it makes the planner read them.
        const QString load = QStringLiteral("ANALYZE %1.sqlite_master").arg(schema);
        db::sqlite::exec(db, load);
        db::sqlite::exec(db, QStringLiteral("DELETE FROM %1.sqlite_stat1").arg(schema));
        db::sqlite::Statement insert(
            db, QStringLiteral("INSERT INTO %1.sqlite_stat1 (tbl, idx, stat) VALUES (?1, ?2, ?3)").arg(schema));
        for (const StatRow &row : fixedRows) {
            if (schema != QLatin1String(row.schema))
                continue;
            insert.bind(1, QString::fromLatin1(row.table))
                .bind(2, QString::fromLatin1(row.index))
                .bind(3, QString::fromLatin1(row.stat));
            insert.run();
        }
        db::sqlite::exec(db, load);
    }
}

bool plannerStatisticsNeedWriting(sqlite3 *db)
{
    if (!keepsPlannerStatistics(db))
        return true;
    if (!db::sqlite::hasSchema(db, QStringLiteral("orvel_ven")))
        return false;
    const QString stat = db::sqlite::scalar(db,
        QStringLiteral("SELECT stat FROM orvel_ven.sqlite_stat1 WHERE tbl = 'item_pedido_lote' "
                       "AND idx = 'sqlite_autoindex_item_pedido_lote_1'"))
                             .toString();
    const qint64 counted = stat.section(QLatin1Char(' '), 0, 0).toLongLong();
    // Boxes are only added, so the highest row number is their count, found without counting.
    const qint64 held
        = db::sqlite::scalar(db, QStringLiteral("SELECT max(rowid) FROM orvel_ven.item_pedido_lote")).toLongLong();
    return held > 10 * std::max<qint64>(counted, 1000);
}

bool keepsPlannerStatistics(sqlite3 *db)
{
    for (const QString &schema : schemaNames())
        if (db::sqlite::hasSchema(db, schema) && !hasStatTable(db, schema))
            return false;
    return true;
}

} // namespace erp
