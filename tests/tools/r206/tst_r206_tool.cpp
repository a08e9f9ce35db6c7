// r206 as users and scripts run it, against a development database of its own with its own settings.
#include "RawConnection.h"

#include "erp/database/DevDatabase.h"
#include "erp/database/Installation.h"
#include "platform/settings/InstallationSettings.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace {

// Holds what one call of the program left behind; exitCode stays -1 when it did not start or did
// not end in time.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The columns in the order they are printed. The list is both the expected first line, joined by
// tabs, and the index of the cells: QUANTIDADE_CAIXA is cell 9. indexOf() compares whole names, so
// "PESO" finds cell 11 and not PESO_BRUTO in cell 10.
const QStringList kHeader = {
    "EMPRESA", "SEQUENCIAL_ROMANEIO", "NUMERACAO_DOCUMENTO", "DESCRICAO_PRODUTO", "CODIGO_PRODUTO",
    "RASTREABILIDADE", "DATA_DESOSSA", "DATA_FINAL_CONGELAMENTO", "ESPECIE_VOLUME", "QUANTIDADE_CAIXA",
    "PESO_BRUTO", "PESO", "TIPO_CERTIFICADO", "CERTIFICADO_SANITARIO", "NUMERO_PECAS",
    "ESTABELECIMENTO_PRODUTOR", "NUMERO_NOTA_ENTRADA", "SERIE", "DATA_PRODUCAO", "DATA_ABATE",
    "DATA_VALIDADE", "LOTE", "ID_RASTREIO_ORIGEM", "ID_ORDEM_RECEBIMENTO"};

// Boxes asked of generateShipment(); both the count in the database and the sum over the printed
// rows must come back to it.
constexpr int kBoxes = 300;

} // namespace

// initTestCase() makes one database with one generated shipment, and the tests run the program on
// it through r206(). They share the settings file too, so a test that changes it must put it back
// before it can return.
class TestR206Tool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void rowsOfAGeneratedShipment();
    void aliasAsDatabase();
    void shipmentOfAnotherCompanyGivesTheHeaderOnly();
    void wrongUsage_data();
    void wrongUsage();
    void databaseErrors_data();
    void databaseErrors();

private:
    Run r206(const QStringList &args) const;
    QStringList rowsArgs(const QString &db, qint64 company, qint64 shipment) const
    {
        return {"rows", "--db", db, "--company", QString::number(company), "--shipment", QString::number(shipment)};
    }
    // A failed QVERIFY leaves only this method: the test is marked as failed, but the caller goes
    // on. The check needs passwords that are not empty, since an empty text is found in any
    // output.
    void verifyNoSecrets(const Run &run) const
    {
        for (const QString &output : {run.out, run.err}) {
            QVERIFY(!output.contains(m_settings.password));
            QVERIFY(!output.contains(m_settings.rolePassword));
        }
    }

    QTemporaryDir m_root;
    QString m_settingsPath;
    QString m_database;
    // The settings as the installation returned them. databaseErrors() alters a copy and restores
    // the file from here.
    settings::InstallationSettings m_settings;
    erp::ShipmentRef m_shipment;
};

// The child gets this test's settings through R206_SETTINGS, so it does not depend on those of the
// user who runs the tests.
Run TestR206Tool::r206(const QStringList &args) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("R206_SETTINGS", m_settingsPath);
    process.setProcessEnvironment(environment);
    process.start(R206_EXECUTABLE, args);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

void TestR206Tool::initTestCase()
{
    QVERIFY(m_root.isValid());
    m_settingsPath = m_root.filePath("settings.ini");
    m_database = m_root.filePath("db");
    // The database has to exist before a shipment can be generated in it; no demo data is asked
    // for.
    m_settings = erp::initializeInstallation(m_database, erp::Seed::None, m_settingsPath).settings;
    m_shipment = erp::generateShipment(m_database, kBoxes);
}

void TestR206Tool::rowsOfAGeneratedShipment()
{
    const Run run = r206(rowsArgs(m_database, m_shipment.company, m_shipment.shipment));
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(run.err.isEmpty());
    // Splitting "header, row" with a line feed after each gives three parts, the last one empty.
    // Taking off the last and then the first leaves just the data rows.
    QStringList lines = run.out.split('\n');
    QCOMPARE(lines.takeLast(), QString()); // every line ends with a line feed
    QCOMPARE(lines.takeFirst(), kHeader.join('\t'));
    QVERIFY(!lines.isEmpty());

    // Totals over the rows against the boxes loaded on the shipment, read straight from the files.
    RawConnection raw(m_settings.userName, m_database);
    // Shared tail of the three queries, from the shipment's orders through their items to the
    // boxes and their entry lots. The expected totals come from this connection, so they do not
    // depend on the program under test.
    const QString boxes = "FROM orvel_ven.pedido p JOIN orvel_ven.item_pedido ip ON ip.sequencial_pedido = p.sequencial_pedido"
                          " JOIN orvel_ven.item_pedido_lote il ON il.sequencial_item_pedido = ip.sequencial_item_pedido"
                          " JOIN orvel_pcp.lote_entrada l ON l.id_item_pedido_lote = il.id_item_pedido_lote"
                          " WHERE p.sequencial_romaneio = ?1";
    const double net = raw.run("SELECT sum(il.peso) " + boxes, {m_shipment.shipment}).value.toDouble();
    // Gross weight is net plus tare, box by box: 20.0 with a tare of 0.5 adds 20.5.
    const double gross = raw.run("SELECT sum(il.peso + l.tara_total) " + boxes, {m_shipment.shipment}).value.toDouble();
    // Guards the two sums above: a join that repeated or dropped boxes would give a count other
    // than 300.
    QCOMPARE(raw.run("SELECT count(*) " + boxes, {m_shipment.shipment}).value.toInt(), kBoxes);

    const int boxCount = kHeader.indexOf("QUANTIDADE_CAIXA");
    // Checks the shape alone, two digits, two digits and four digits with slashes, not that the
    // day exists.
    static const QRegularExpression date("^\\d\\d/\\d\\d/\\d{4}$");
    int boxesShown = 0;
    double netShown = 0;
    double grossShown = 0;
    for (const QString &line : lines) {
        // Empty cells are kept by split(), so a row with blanks still has to give all 24 cells.
        const QStringList cells = line.split('\t');
        QCOMPARE(cells.size(), kHeader.size());
        // The company cell starts with its number in brackets, "(1) " for company 1.
        QVERIFY2(cells.at(0).startsWith(QStringLiteral("(%1) ").arg(m_shipment.company)), qPrintable(cells.at(0)));
        QCOMPARE(cells.at(1), QString::number(m_shipment.shipment));
        QCOMPARE(cells.at(kHeader.indexOf("NUMERO_PECAS")), QString("NA"));
        QVERIFY2(date.match(cells.at(kHeader.indexOf("LOTE"))).hasMatch(), qPrintable(line));
        QVERIFY2(date.match(cells.at(kHeader.indexOf("DATA_FINAL_CONGELAMENTO"))).hasMatch(), qPrintable(line));
        // A row can stand for several boxes, so the quantities are added up instead of counting
        // rows.
        boxesShown += cells.at(boxCount).toInt();
        grossShown += cells.at(kHeader.indexOf("PESO_BRUTO")).toDouble();
        netShown += cells.at(kHeader.indexOf("PESO")).toDouble();
    }
    QCOMPARE(boxesShown, kBoxes);
    // The two sums may add the same weights in a different order and so differ in the last digits,
    // hence a tolerance and not equality.
    QVERIFY2(std::abs(netShown - net) < 1e-6, qPrintable(QString::number(netShown - net)));
    QVERIFY2(std::abs(grossShown - gross) < 1e-6, qPrintable(QString::number(grossShown - gross)));
}

void TestR206Tool::aliasAsDatabase()
{
    const Run byFolder = r206(rowsArgs(m_database, m_shipment.company, m_shipment.shipment));
    const Run byAlias = r206(rowsArgs(m_settings.serverAlias, m_shipment.company, m_shipment.shipment));
    QVERIFY2(byAlias.exitCode == 0, qPrintable(byAlias.err));
    // More than one line feed means at least one row after the header; two outputs with just the
    // header would also be equal and prove nothing.
    QVERIFY(byFolder.out.count('\n') > 1);
    QCOMPARE(byAlias.out, byFolder.out);
}

void TestR206Tool::shipmentOfAnotherCompanyGivesTheHeaderOnly()
{
    // The shipment number exists but the company does not match it. That is an empty result, not
    // an error: exit code 0 and the header.
    const Run run = r206(rowsArgs(m_database, m_shipment.company + 1, m_shipment.shipment));
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.out, kHeader.join('\t') + '\n');
}

void TestR206Tool::wrongUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no command") << QStringList();
    QTest::newRow("unknown command") << QStringList{"sql"};
    // The database "x" is only a filler: exit code 2, and not 1, shows that the arguments are
    // refused before a database error is reported.
    QTest::newRow("no shipment") << QStringList{"rows", "--db", "x", "--company", "1"};
    QTest::newRow("no database") << QStringList{"rows", "--company", "1", "--shipment", "2"};
    QTest::newRow("option without value") << QStringList{"rows", "--db", "x", "--company", "1", "--shipment"};
    // The value begins with digits, so the whole text has to be a number, not just its start.
    QTest::newRow("shipment not a number") << QStringList{"rows", "--db", "x", "--company", "1", "--shipment", "10' or '1'='1"};
    QTest::newRow("company not a number") << QStringList{"rows", "--db", "x", "--company", "um", "--shipment", "2"};
    QTest::newRow("unknown option") << QStringList{"rows", "--db", "x", "--company", "1", "--shipment", "2", "--verbose"};
    QTest::newRow("stray argument") << QStringList{"rows", "x", "--db", "x", "--company", "1", "--shipment", "2"};
    QTest::newRow("option twice") << QStringList{"rows", "--db", "x", "--db", "y", "--company", "1", "--shipment", "2"};
}

void TestR206Tool::wrongUsage()
{
    QFETCH(QStringList, args);
    const Run run = r206(args);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.contains("Usage:"));
    QVERIFY(run.out.isEmpty());
}

void TestR206Tool::databaseErrors_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<bool>("wrongRolePassword");
    QTest::addColumn<QString>("error");
    // m_root can be used here because initTestCase() runs before the data functions.
    QTest::newRow("no database there") << m_root.filePath("nothing") << false << "ORA-";
    // Oracle's code for a missing or invalid role password; the row above accepts any Oracle
    // error.
    QTest::newRow("wrong role password") << m_database << true << "ORA-01979";
}

void TestR206Tool::databaseErrors()
{
    QFETCH(QString, database);
    QFETCH(bool, wrongRolePassword);
    QFETCH(QString, error);
    if (wrongRolePassword) {
        settings::InstallationSettings wrong = m_settings;
        // Replaces the first five characters and keeps the rest: "abcdefgh" becomes "WRONGfgh".
        // The marker can then be looked for in the output.
        wrong.rolePassword = "WRONG" + m_settings.rolePassword.mid(5);
        wrong.save(m_settingsPath);
    }
    const Run run = r206(rowsArgs(database, m_shipment.company, m_shipment.shipment));
    // Restored before the first check, since a failed check returns at once and would leave the
    // wrong password for the tests that follow.
    m_settings.save(m_settingsPath);
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    // The error code has to open the message, with no text before it.
    QVERIFY2(run.err.startsWith(error), qPrintable(run.err));
    verifyNoSecrets(run);
    // verifyNoSecrets() knows only the right passwords; this covers the altered one that the
    // program was given.
    QVERIFY(!run.err.contains("WRONG"));
}

// The tests need no window system, so a plain core application is enough.
QTEST_GUILESS_MAIN(TestR206Tool)
#include "tst_r206_tool.moc"
