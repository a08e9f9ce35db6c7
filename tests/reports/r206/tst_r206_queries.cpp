// The report's two queries, as the window sends them, on the development schema (shipments.sql).
#include "erp/database/TabularText.h"
#include "support/TestDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "reports/r206/R206Queries.h"

#include <QTest>

using db::FieldType;

namespace {

// The columns that change from row to row, in this order.
const QStringList kRowColumns = {
    "CODIGO_PRODUTO", "DESCRICAO_PRODUTO", "ESPECIE_VOLUME", "RASTREABILIDADE", "DATA_DESOSSA",
    "DATA_FINAL_CONGELAMENTO", "QUANTIDADE_CAIXA", "PESO_BRUTO", "PESO", "TIPO_CERTIFICADO",
    "CERTIFICADO_SANITARIO", "NUMERO_NOTA_ENTRADA", "SERIE", "DATA_PRODUCAO", "DATA_ABATE", "DATA_VALIDADE",
    "LOTE", "ID_RASTREIO_ORIGEM", "ID_ORDEM_RECEBIMENTO"};

// Dates as dd/mm/yyyy (with the time only when there is one), numbers plainly, null as <null>.
QString cell(db::Field &field)
{
    return field.isNull() ? QStringLiteral("<null>") : erp::valueText(field.value(), field.dataType());
}

QStringList render(db::Query &query, const QStringList &columns)
{
    QStringList rows;
    for (query.first(); !query.eof(); query.next()) {
        QStringList cells;
        for (const QString &name : columns)
            cells << cell(query.fieldByName(name));
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

class TestR206Queries : public QObject
{
    Q_OBJECT
    db::Database m_database;
    db::Query m_main; // reused by every case: each opening must start from its own bindings

private Q_SLOTS:
    void initTestCase()
    {
        erp::installDevelopmentDatabase();
        m_database.setDatabaseName("Data_Base");
        erp::TestDatabaseOptions options;
        options.fixtures << erp::readFixture(R206_FIXTURE);
        options.grantAllCompanies = false; // the fixture says who sees what
        erp::openTestDatabase(m_database, options);
        m_main.setDatabase(&m_database);
        m_main.sql() = r206::relatorioEmbarqueSql();
    }

    void companyList()
    {
        db::Query query;
        query.setDatabase(&m_database);
        query.sql() = r206::empresaSql();
        query.open();
        QCOMPARE(query.field(0).fieldName(), QString("CODIGO_EMPRESA"));
        QCOMPARE(query.field(1).fieldName(), QString("RAZAO_SOCIAL"));
        // Ordered by the legal name, not by code nor by the shown text; company 4 is not the user's.
        QCOMPARE(render(query, {"CODIGO_EMPRESA", "RAZAO_SOCIAL"}),
                 QStringList({"2|( 02) Alfa Carnes S.A.", "123|(###) Beta Entreposto", "1|( 01) Zeta Frigorífico Ltda"}));
    }

    void columnsNamedAndTyped_data()
    {
        QTest::addColumn<double>("company");
        QTest::addColumn<double>("shipment");
        QTest::newRow("traced and untraced lots") << 1.0 << 10.0;
        QTest::newRow("untraced lots only") << 2.0 << 11.0;
        QTest::newRow("no rows") << 1.0 << 99.0;
    }
    void columnsNamedAndTyped()
    {
        QFETCH(double, company);
        QFETCH(double, shipment);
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
        r206::openRelatorioEmbarque(m_main, company, shipment);
        const auto typed = [](const QString &name, FieldType type) { return name + ':' + QString::number(int(type)); };
        QStringList columns;
        for (int i = 0; i < m_main.fieldCount(); ++i)
            columns << typed(m_main.field(i).fieldName(), m_main.field(i).dataType());
        QStringList expectedColumns, expectedNames;
        for (const auto &[name, type] : expected) {
            expectedColumns << typed(name, type);
            expectedNames << name;
        }
        QCOMPARE(columns, expectedColumns);
        QCOMPARE(r206::relatorioEmbarqueColumns(), expectedNames); // the list the window relies on
    }

    void rows_data()
    {
        QTest::addColumn<double>("company");
        QTest::addColumn<double>("shipment");
        QTest::addColumn<QStringList>("expected");
        // Columns as in kRowColumns.
        QTest::newRow("traced and untraced lots, latest lot first within a product")
            << 1.0 << 10.0
            << QStringList{
                   // traced: two boxes of one traced item grouped; the item's establishment and dates
                   "501|Picanha|CX|SIF 4444 - 01 - 01/03/2024|10/03/2024|13/03/2024|2|22.5|20.5|GTA|DOC-80|4001|1|"
                   "01/03/2024|01/03/2024|31/03/2024|01/03/2024|80|900",
                   // traced: an item without data takes the supplier's establishment, the lot's slaughter date
                   // and the reception's certificate; no production-table item, no expiry
                   "501|Picanha|CX|SIF 3120 - 01 - 20/02/2024|09/03/2024|12/03/2024|1|13|12.25|CSI|CERT-RP|4001|1|"
                   "20/02/2024|20/02/2024|<null>|20/02/2024|81|900",
                   // untraced, product without line: the label date as text; expiry from the lot's plus shelf days
                   "502|Costela|CX|SIF 5555 - 01 - 27/02/2024|12/03/2024|15/03/2024|1|8|7|NF|CS-L5|5001|2|"
                   "26/02/2024|27/02/2024|20/06/2024|27/02/2024|<null>|<null>",
                   // untraced, slaughter date 30/12/1899: the printed date throughout, expiry printed + 60
                   "502|Costela|CX|SIF 7777 - 01 - 25/02/2024|12/03/2024|15/03/2024|1|9|8|NF|CS-L6|5001|2|"
                   "25/02/2024|25/02/2024|25/04/2024|25/02/2024|<null>|<null>",
                   // untraced, no slaughter date: the printed date, but the lot's own production date stays
                   "502|Costela|CX|SIF 7777 - 01 - 24/02/2024|11/03/2024|14/03/2024|1|10|9|NF|CS-L7|5001|2|"
                   "23/02/2024|24/02/2024|24/04/2024|24/02/2024|<null>|<null>",
                   // untraced, line of origin M; slaughter date present and no production date: none
                   "503|Fígado|SC|SIF 7777 - 01 - 22/02/2024|XXX|08/03/2024|1|5.5|5|NF|CS-L8|5001|2|"
                   "<null>|22/02/2024|20/08/2024|22/02/2024|<null>|<null>",
               };
        QTest::newRow("shipment of another company") << 2.0 << 10.0 << QStringList{};
        QTest::newRow("company with another company's shipment") << 1.0 << 11.0 << QStringList{};
        QTest::newRow("missing shipment") << 1.0 << 99.0 << QStringList{};
        QTest::newRow("untraced only")
            << 2.0 << 11.0
            << QStringList{"501|Picanha|CX|SIF 99 - 02 - 27/02/2024|07/03/2024|10/03/2024|1|6.5|6|NF|CS-L9|5001|2|"
                           "27/02/2024|27/02/2024|28/04/2024|27/02/2024|<null>|<null>"};
    }
    void rows()
    {
        QFETCH(double, company);
        QFETCH(double, shipment);
        QFETCH(QStringList, expected);
        r206::openRelatorioEmbarque(m_main, company, shipment);
        QCOMPARE(render(m_main, kRowColumns), expected);
    }

    void shipmentColumns_data()
    {
        QTest::addColumn<double>("company");
        QTest::addColumn<double>("shipment");
        QTest::addColumn<QString>("expected");
        // Columns EMPRESA, SEQUENCIAL_ROMANEIO, NUMERACAO_DOCUMENTO, NUMERO_PECAS, ESTABELECIMENTO_PRODUTOR.
        QTest::newRow("loading number, with Oracle's sign blank") << 1.0 << 10.0 << "(1) Zeta Frigorífico Ltda|10| 000042/TRADE/SIF1234|NA|1234";
        QTest::newRow("no loading number") << 2.0 << 11.0 << "(2) Alfa Carnes S.A.|11|ALFA/SIF99|NA|99";
    }
    void shipmentColumns()
    {
        QFETCH(double, company);
        QFETCH(double, shipment);
        QFETCH(QString, expected);
        r206::openRelatorioEmbarque(m_main, company, shipment);
        const QStringList rows =
            render(m_main, {"EMPRESA", "SEQUENCIAL_ROMANEIO", "NUMERACAO_DOCUMENTO", "NUMERO_PECAS", "ESTABELECIMENTO_PRODUTOR"});
        QVERIFY(!rows.isEmpty());
        for (const QString &row : rows)
            QCOMPARE(row, expected);
    }

    // Values reach the statement as bound values only: quotes and comment marks select nothing.
    void boundValuesChangeNothing_data()
    {
        QTest::addColumn<QVariant>("company");
        QTest::addColumn<QVariant>("shipment");
        QTest::addColumn<int>("rowCount");
        QTest::newRow("shipment as text") << QVariant(1.0) << QVariant("10") << 6;
        QTest::newRow("quotes and comment in the shipment") << QVariant(1.0) << QVariant("10' or '1'='1 --") << 0;
        QTest::newRow("quotes and comment in the company") << QVariant("1' or '1'='1 --") << QVariant(10.0) << 0;
        QTest::newRow("block comment in the company") << QVariant("1 /*") << QVariant(10.0) << 0;
    }
    void boundValuesChangeNothing()
    {
        QFETCH(QVariant, company);
        QFETCH(QVariant, shipment);
        QFETCH(int, rowCount);
        m_main.close();
        m_main.paramByName("CODIGO_EMPRESA").setValue(company);
        m_main.paramByName("SEQUENCIAL_ROMANEIO").setValue(shipment);
        m_main.open();
        QCOMPARE(m_main.recordCount(), rowCount);
    }
};

QTEST_GUILESS_MAIN(TestR206Queries)
#include "tst_r206_queries.moc"
