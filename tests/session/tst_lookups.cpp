// Single-value lookups on the shared database.
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/format/FormatSettings.h"
#include "session/DatabaseName.h"
#include "session/Lookups.h"
#include "support/TestDatabase.h"

#include <QTest>
#include <memory>

namespace {
const QString kFixture = QStringLiteral(
    "INSERT INTO orvel_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Frigorífico São João Ltda');"
    "INSERT INTO orvel_fis.empresa (codigo_empresa, razao_social) VALUES (2, NULL);"
    "INSERT INTO orvel_fin.regiao_venda (sequencial_regiao_venda, nome) VALUES (7, 'Sul Gaúcho');"
    "INSERT INTO orvel_ven.romaneio (sequencial_romaneio, codigo_empresa, sequencial_regiao_venda) VALUES (501, 1, 7);"
    "INSERT INTO orvel_ven.romaneio (sequencial_romaneio, codigo_empresa, sequencial_regiao_venda) VALUES (502, 1, 99);");
const QString kTables = QStringLiteral("orvel_ven.romaneio ro, orvel_fin.regiao_venda rv");
const QString kColumn = QStringLiteral("rv.nome");
const QString kKey = QStringLiteral("ro.sequencial_romaneio");
const QString kExtra = QStringLiteral("rv.sequencial_regiao_venda = ro.sequencial_regiao_venda");
} // namespace

class TestLookups : public QObject
{
    Q_OBJECT
    std::unique_ptr<db::Database> m_database;

    static void setEmpresa(const QString &code)
    {
        db::Query query;
        query.setDatabaseName(session::kDatabaseName);
        query.setSql("BEGIN ORVEL.PKG_ORVEL.SET_EMPRESA(" + code + "); END;");
        query.execSql();
    }

private Q_SLOTS:
    void init()
    {
        erp::installDevelopmentDatabase();
        m_database = std::make_unique<db::Database>();
        m_database->setDatabaseName(session::kDatabaseName);
        erp::TestDatabaseOptions options;
        options.fixtures << kFixture;
        erp::openTestDatabase(*m_database, options);
    }
    void cleanup() { m_database.reset(); }

    void companyName_data()
    {
        QTest::addColumn<double>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("accented letters stay") << 1.0 << "FRIGORíFICO SãO JOãO LTDA";
        QTest::newRow("null name") << 2.0 << "";
        QTest::newRow("missing company") << 3.0 << "";
        QTest::newRow("zero") << 0.0 << "<Todas>";
        QTest::newRow("negative") << -5.0 << "<Todas>";
    }
    void companyName()
    {
        QFETCH(double, code);
        QFETCH(QString, name);
        QCOMPARE(session::GetNomeEmpresa(code), name);
    }

    void allCompaniesNeverAsksTheDatabase()
    {
        m_database->close();
        m_database->params().lines() = QStringList{"SERVER NAME=/no/such/place"};
        QCOMPARE(session::GetNomeEmpresa(0), QString("<Todas>"));
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, session::GetNomeEmpresa(1));
    }

    void valueStatementLines_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QStringList>("sql");
        QTest::newRow("no condition") << "" << QStringList{"SELECT rv.nome FROM " + kTables + " WHERE ro.sequencial_romaneio = :1"};
        QTest::newRow("condition") << kExtra
                                   << QStringList{"SELECT rv.nome FROM " + kTables + " WHERE ro.sequencial_romaneio = :1",
                                                  "AND (" + kExtra + ")"};
    }
    void valueStatementLines()
    {
        QFETCH(QString, extra);
        QFETCH(QStringList, sql);
        QCOMPARE(session::valorCampoSql(kTables, kColumn, kKey, extra), sql);
    }

    void regionOfAShipment_data()
    {
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QVariant>("region");
        QTest::newRow("whole float key") << QVariant(501.0) << QVariant("Sul Gaúcho");
        QTest::newRow("text key") << QVariant("501") << QVariant("Sul Gaúcho");
        QTest::newRow("region missing") << QVariant(502.0) << QVariant();
        QTest::newRow("shipment missing") << QVariant(999.0) << QVariant();
        QTest::newRow("null key") << QVariant() << QVariant();
        QTest::newRow("quotes and comments in the key") << QVariant("501' or '1'='1 --") << QVariant();
    }
    void regionOfAShipment()
    {
        QFETCH(QVariant, key);
        QFETCH(QVariant, region);
        const QVariant result = session::GetValorCampo(kTables, kColumn, kKey, kExtra, key);
        QCOMPARE(result.isNull(), region.isNull());
        if (!region.isNull())
            QCOMPARE(result.toString(), region.toString());
    }

    void currentCompany()
    {
        QCOMPARE(session::GetEmpresaPadrao(), 1); // the after-connect sequence's default company
        setEmpresa("2");
        QCOMPARE(session::GetEmpresaPadrao(), 2);
        setEmpresa("NULL");
        QCOMPARE(session::GetEmpresaPadrao(), 0);
    }

    void serverClock()
    {
        const double before = format::toDays(QDateTime::currentDateTime()) - 1.0 / 86400;
        const double server = session::GetDataServidor();
        const double after = format::toDays(QDateTime::currentDateTime()) + 1.0 / 86400;
        QVERIFY2(before <= server && server <= after, qPrintable(QString::number(server - before)));
    }
};

QTEST_MAIN(TestLookups)
#include "tst_lookups.moc"
