#include "OracleFixture.h"

#include "platform/db/DatabaseError.h"

#include <QElapsedTimer>
#include <QTest>

using db::FieldType;

// The R206 main query, as the report sends it, over a small shipment: parts A and B of the union,
// outer joins, grouping, typing and Oracle's ordering.
class TestOracleMainQuery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void columnsNamedAndTyped();
    void rows_data();
    void rows();
    void translationIsCachedAndCheap();

private:
    std::unique_ptr<OracleFixture> fx;
    QString mainQuery;
};

void TestOracleMainQuery::init()
{
    fx = std::make_unique<OracleFixture>();
    fx->execFile(QStringLiteral("main_query_schema.sql"));
    fx->execFile(QStringLiteral("main_query_data.sql"));
    mainQuery = OracleFixture::fixtureText(QStringLiteral("main_query.sql"));
}

void TestOracleMainQuery::cleanup()
{
    fx.reset();
}

void TestOracleMainQuery::columnsNamedAndTyped()
{
    const auto result = fx->run(mainQuery, {{QStringLiteral("CODIGO_EMPRESA"), 1.0},
                                            {QStringLiteral("SEQUENCIAL_ROMANEIO"), 10.0}});
    const QList<QPair<QString, FieldType>> expected = {
        {"EMPRESA", FieldType::Text},
        {"SEQUENCIAL_ROMANEIO", FieldType::Float},
        {"NUMERACAO_DOCUMENTO", FieldType::Text},
        {"DESCRICAO_PRODUTO", FieldType::Text},
        {"CODIGO_PRODUTO", FieldType::Float},
        {"RASTREABILIDADE", FieldType::Text},
        {"DATA_DESOSSA", FieldType::Text},
        {"DATA_FINAL_CONGELAMENTO", FieldType::Date},
        {"ESPECIE_VOLUME", FieldType::Text},
        {"QUANTIDADE_CAIXA", FieldType::Float},
        {"PESO_BRUTO", FieldType::Float},
        {"PESO", FieldType::Float},
        {"TIPO_CERTIFICADO", FieldType::Text},
        {"CERTIFICADO_SANITARIO", FieldType::Text},
        {"NUMERO_PECAS", FieldType::Text},
        {"ESTABELECIMENTO_PRODUTOR", FieldType::Float},
        {"NUMERO_NOTA_ENTRADA", FieldType::Float},
        {"SERIE", FieldType::Text},
        {"DATA_PRODUCAO", FieldType::Date},
        {"DATA_ABATE", FieldType::Date},
        {"DATA_VALIDADE", FieldType::Date},
        {"LOTE", FieldType::Date},
        {"ID_RASTREIO_ORIGEM", FieldType::Float},
        {"ID_ORDEM_RECEBIMENTO", FieldType::Float},
    };
    QCOMPARE(result.columns.size(), size_t(expected.size()));
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(result.columns[size_t(i)].name, expected[i].first);
        QCOMPARE(int(result.columns[size_t(i)].type), int(expected[i].second));
    }
    QCOMPARE(result.rows.front().size(), size_t(expected.size()));
}

void TestOracleMainQuery::rows_data()
{
    QTest::addColumn<double>("company");
    QTest::addColumn<double>("shipment");
    QTest::addColumn<QStringList>("expected");

    // Selected columns: CODIGO_PRODUTO, NUMERACAO_DOCUMENTO, RASTREABILIDADE, DATA_DESOSSA,
    // DATA_FINAL_CONGELAMENTO, QUANTIDADE_CAIXA, PESO_BRUTO, PESO, TIPO_CERTIFICADO,
    // CERTIFICADO_SANITARIO, DATA_PRODUCAO, DATA_VALIDADE, LOTE, ID_RASTREIO_ORIGEM.
    QTest::newRow("parts A and B, latest lot first")
        << 1.0 << 10.0
        << QStringList{
               // part A: two identical boxes grouped; line of origin M; the traced item's dates
               "501| 000042/SULGAUCHO/SIF1234|1-4444-2024-03-01|XXX|2024-03-13|2|21|20|GTA|DOC-80|2024-03-01|2024-03-31|2024-03-01|80",
               // part B, no product line: the label date as text
               "502| 000042/SULGAUCHO/SIF1234|1-6060-2024-02-27|12/03/2024|2024-03-15|1|10|9|NF|CS-L5|2024-02-26|2024-04-21|2024-02-27|<null>",
               // slaughter date 30/12/1899: the printed date, its expiry by the product's shelf days
               "502| 000042/SULGAUCHO/SIF1234|1-7777-2024-02-25|12/03/2024|2024-03-15|1|9|8|NF|CS-L4|2024-02-25|2024-03-16|2024-02-25|<null>",
               // no slaughter date: the printed date as well
               "502| 000042/SULGAUCHO/SIF1234|1-7777-2024-02-24|12/03/2024|2024-03-15|1|8|7|NF|CS-L6|2024-02-24|2024-03-15|2024-02-24|<null>",
           };
    QTest::newRow("another company's shipment") << 1.0 << 11.0 << QStringList{};
    QTest::newRow("shipment without loading number")
        << 2.0 << 11.0
        << QStringList{"501|OUTRA/SIF99|2-7777-2024-02-27|XXX|2024-03-15|1|6|5|NF|CS-L7|<null>|<null>|2024-02-27|<null>"};
    QTest::newRow("missing shipment") << 1.0 << 99.0 << QStringList{};
}

void TestOracleMainQuery::rows()
{
    QFETCH(double, company);
    QFETCH(double, shipment);
    QFETCH(QStringList, expected);
    const auto result = fx->run(mainQuery, {{QStringLiteral("codigo_empresa"), company},
                                            {QStringLiteral("sequencial_romaneio"), shipment}});
    const int columns[] = {4, 2, 5, 6, 7, 9, 10, 11, 12, 13, 18, 20, 21, 22};
    QStringList actual;
    for (const auto &row : result.rows) {
        QStringList cells;
        for (int c : columns)
            cells << display(row[size_t(c)]);
        actual << cells.join(QLatin1Char('|'));
    }
    QCOMPARE(actual, expected);
    for (const auto &row : result.rows) {
        QCOMPARE(display(row[14]), QStringLiteral("NA"));
        QVERIFY(display(row[0]).startsWith(QStringLiteral("(%1) ").arg(company)));
    }
}

void TestOracleMainQuery::translationIsCachedAndCheap()
{
    QElapsedTimer timer;
    timer.start();
    const auto first = fx->translator().translate(mainQuery);
    const qint64 firstNs = timer.nsecsElapsed();
    timer.restart();
    const auto second = fx->translator().translate(mainQuery);
    const qint64 cachedNs = timer.nsecsElapsed();
    QCOMPARE(second.get(), first.get());
    QCOMPARE(first->statements.size(), size_t(1));
    qInfo("main query translation: first %.3f ms, cached %.3f ms", firstNs / 1e6, cachedNs / 1e6);
}

QTEST_GUILESS_MAIN(TestOracleMainQuery)
#include "tst_oracle_main_query.moc"
