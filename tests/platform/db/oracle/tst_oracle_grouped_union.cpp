#include "OracleFixture.h"

#include <QTest>

// A report-shaped query: a union of two branches, each with a chain of (+) outer joins, grouped
// and ordered outside; names, types and rows as Oracle gives them.
class TestOracleGroupedUnion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void columnsNamedAndTyped();
    void rows_data();
    void rows();

private:
    std::unique_ptr<OracleFixture> fx;
};

namespace {
// Boxes of an order item: traced lots (a traced item of origin) and untraced ones, by product and
// lot, latest lot first. The shelf life comes from an optional production-table item (traced) or
// the product (untraced); the boning date is "XXX" for products of a line of origin M.
const char *const query = R"(
SELECT V.PRODUTO, V.DESOSSA, count(1) CAIXAS, sum(V.PESO) PESO, V.LOTE, V.VALIDADE
  FROM (SELECT PR.CODIGO_PRODUTO PRODUTO,
               DECODE(LINHA.ORIGEM, 'M', 'XXX', TO_CHAR(TRUNC(L.DATA_ETIQUETA), 'DD/MM/RRRR')) DESOSSA,
               IL.PESO,
               NVL(RI.DATA_PRODUCAO, L.DATA_ABATE) LOTE,
               NVL(RI.DATA_PRODUCAO, L.DATA_ABATE) + IT.DIAS_VALIDADE VALIDADE
          FROM ORVEL_VEN.ITEM_PEDIDO_LOTE IL, ORVEL_VEN.PRODUTO PR, ORVEL_VEN.LINHA LINHA,
               ORVEL_PCP.LOTE_ENTRADA L, ORVEL_PCP.ITEM_TABELA_PCP IT, ORVEL_PCP.RECEPCAO_ITEM_RASTREADO RI
         WHERE PR.SEQUENCIAL_PRODUTO = IL.SEQUENCIAL_PRODUTO
           AND LINHA.SEQUENCIAL_LINHA(+) = PR.SEQUENCIAL_LINHA
           AND IL.ID_ITEM_PEDIDO_LOTE = L.ID_ITEM_PEDIDO_LOTE(+)
           AND L.ID_ITEM_TABELA_PCP = IT.ID_ITEM_TABELA_PCP(+)
           AND RI.ID_RECEPCAO_ITEM_RASTREADO = L.ID_RASTREIO_ORIGEM
           AND IL.SEQUENCIAL_ITEM_PEDIDO = :ITEM
        UNION ALL
        SELECT PR.CODIGO_PRODUTO,
               DECODE(LINHA.ORIGEM, 'M', 'XXX', TO_CHAR(TRUNC(L.DATA_ETIQUETA), 'DD/MM/RRRR')),
               IL.PESO,
               DECODE(TO_CHAR(L.DATA_ABATE, 'DD/MM/YYYY'), '30/12/1899', L.DATA_IMPRESSA, NULL, L.DATA_IMPRESSA,
                      L.DATA_ABATE),
               L.DATA_VALIDADE + PR.DIAS_VALIDADE
          FROM ORVEL_VEN.ITEM_PEDIDO_LOTE IL, ORVEL_VEN.PRODUTO PR, ORVEL_VEN.LINHA LINHA, ORVEL_PCP.LOTE_ENTRADA L
         WHERE PR.SEQUENCIAL_PRODUTO = IL.SEQUENCIAL_PRODUTO
           AND LINHA.SEQUENCIAL_LINHA(+) = PR.SEQUENCIAL_LINHA
           AND IL.ID_ITEM_PEDIDO_LOTE = L.ID_ITEM_PEDIDO_LOTE(+)
           AND L.ID_RASTREIO_ORIGEM IS NULL
           AND IL.SEQUENCIAL_ITEM_PEDIDO = :ITEM) V
 GROUP BY V.PRODUTO, V.DESOSSA, V.LOTE, V.VALIDADE
 ORDER BY V.PRODUTO, V.LOTE DESC
)";
} // namespace

void TestOracleGroupedUnion::init()
{
    fx = std::make_unique<OracleFixture>();
    fx->execFile(QStringLiteral("shipments_schema.sql"));
    fx->execFile(QStringLiteral("shipments_data.sql"));
    // Box 8 has no lot: only the outer join keeps it, in the untraced branch, with nulls.
    fx->exec(QStringLiteral("INSERT INTO orvel_ven.item_pedido_lote VALUES (8, 1000, 2, 4.0);"));
}

void TestOracleGroupedUnion::cleanup()
{
    fx.reset();
}

void TestOracleGroupedUnion::columnsNamedAndTyped()
{
    const auto result = fx->run(QLatin1String(query), {{"ITEM", 1000.0}});
    QStringList columns;
    for (const auto &column : result.columns)
        columns << column.name + QLatin1Char(':') + QString::number(int(column.type));
    using db::FieldType;
    const auto typed = [](const char *name, FieldType type) {
        return QLatin1String(name) + QLatin1Char(':') + QString::number(int(type));
    };
    QCOMPARE(columns,
        QStringList(
            {typed("PRODUTO", FieldType::Float), typed("DESOSSA", FieldType::Text), typed("CAIXAS", FieldType::Float),
                typed("PESO", FieldType::Float), typed("LOTE", FieldType::Date), typed("VALIDADE", FieldType::Date)}));
    QVERIFY(!result.rows.empty());
    QCOMPARE(result.rows.front().size(), result.columns.size());
}

void TestOracleGroupedUnion::rows_data()
{
    QTest::addColumn<double>("item");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("traced and untraced lots, latest lot first, a null lot first going down")
        << 1000.0
        << QStringList{
               // traced, line of origin M: the traced item's date; shelf life of the production-table item
               "501|XXX|1|12.5|2024-03-02|2024-04-01",
               "501|XXX|2|20|2024-03-01|2024-03-31", // two identical boxes grouped
               // untraced, product without line: no lot at all
               "502|<null>|1|4|<null>|<null>",
               "502|12/03/2024|1|9|2024-02-27|2024-04-21",
               // zero slaughter date (30/12/1899) and no slaughter date: the printed date
               "502|12/03/2024|1|8|2024-02-25|2024-05-21",
               "502|12/03/2024|1|7|2024-02-24|<null>",
           };
    QTest::newRow("untraced only") << 1001.0 << QStringList{"501|XXX|1|5|2024-02-27|<null>"};
    QTest::newRow("no boxes") << 9999.0 << QStringList{};
}

void TestOracleGroupedUnion::rows()
{
    QFETCH(double, item);
    QFETCH(QStringList, expected);
    const auto result = fx->run(QLatin1String(query), {{"ITEM", item}});
    QStringList actual;
    for (const auto &row : result.rows) {
        QStringList cells;
        for (const QVariant &value : row)
            cells << display(value);
        actual << cells.join(QLatin1Char('|'));
    }
    QCOMPARE(actual, expected);
}

QTEST_GUILESS_MAIN(TestOracleGroupedUnion)
#include "tst_oracle_grouped_union.moc"
