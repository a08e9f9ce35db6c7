#include "RawConnection.h"
#include "ReportJoins.h"

#include "erp/database/DevDatabase.h"
#include "erp/database/PlannerStatistics.h"
#include "erp/database/Secrets.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/settings/InstallationSettings.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct EnvironmentGuard
{
    explicit EnvironmentGuard(const char *name) : name(name), had(qEnvironmentVariableIsSet(name)), value(qgetenv(name)) {}
    ~EnvironmentGuard() { had ? qputenv(name, value) : qunsetenv(name); }
    const char *name;
    bool had;
    QByteArray value;
};

erp::Credentials testCredentials()
{
    return {QStringLiteral("ORVEL"), erp::generateSecret(erp::userPasswordLength), erp::generateSecret(erp::rolePasswordLength), 1000};
}

QString messageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const db::DatabaseError &error) {
        return error.message();
    }
    return {};
}

qint64 countOf(RawConnection &connection, const QString &sql, const QVariantList &values = {})
{
    const RawConnection::Outcome outcome = connection.run(sql, values);
    if (outcome.failed())
        qWarning("%s", qPrintable(outcome.error));
    return outcome.value.toLongLong();
}

} // namespace

class TestDevDatabase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void schemaHasWhatTheStatementsName_data();
    void schemaHasWhatTheStatementsName();
    void createKeepsOnlyDigests();
    void createRefusesAnExistingDatabase();
    void demoSeedShowsTheTraceabilityCases_data();
    void demoSeedShowsTheTraceabilityCases();
    void generatedBoxesAllReachTheReport_data();
    void generatedBoxesAllReachTheReport();
    void generatorRefusesBadRequests();
    void generatorFillsAnEmptyDatabase();
    void bulkShipmentsAreTheShipmentsMadeOneByOne();
    void cancelledBulkKeepsNothing();
    void loginChecksTheStoredDigest_data();
    void loginChecksTheStoredDigest();
    void aliasesAndClockOffsetComeFromTheSettings();
    void inconsistenciesArePerSession();
    void sharedInconsistencyTableOfAnOlderFolderBecomesPerSession();
    void olderFolderLosesTheTracedLotIndexAndGetsStatistics();

private:
    QTemporaryDir m_root;
    QString m_demo;
    erp::Credentials m_demoCredentials;
};

void TestDevDatabase::initTestCase()
{
    QVERIFY(m_root.isValid());
    erp::installDevelopmentDatabase();
    m_demo = m_root.filePath(QStringLiteral("demo"));
    m_demoCredentials = testCredentials();
    erp::createDatabase(m_demo, erp::Seed::Demo, m_demoCredentials);
}

void TestDevDatabase::schemaHasWhatTheStatementsName_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    const auto row = [](const char *table, const char *columns) {
        QTest::newRow(table) << QString::fromLatin1(table) << QString::fromLatin1(columns).split(QLatin1Char(' '));
    };
    row("orvel.orvel_session", "name c_value n_value");
    row("orvel_fis.empresa", "codigo_empresa razao_social nome_fantasia sif");
    row("orvel_fis.inconsistencia_contabilizacao", "codigo_empresa data chave especie documento descricao_erro");
    row("orvel_ven.romaneio", "sequencial_romaneio codigo_empresa data data_saida sequencial_regiao_venda carregamento");
    row("orvel_ven.pedido", "sequencial_pedido sequencial_romaneio codigo_cliente");
    row("orvel_ven.item_pedido", "sequencial_item_pedido sequencial_pedido");
    row("orvel_ven.item_pedido_lote", "id_item_pedido_lote sequencial_item_pedido sequencial_produto peso");
    row("orvel_ven.produto", "sequencial_produto codigo_produto descricao_certificado especie_volume sequencial_linha "
                             "codigo_material dias_validade");
    row("orvel_ven.linha", "sequencial_linha origem");
    row("orvel_ven.recepcao_produto", "id_recepcao_produto id_entidade utiliza_rastreabilidade_abate tipo_certificado "
                                      "certificado_sanitario numero_nota_entrada serie");
    row("orvel_pcp.parametro_lote", "id_parametro_lote");
    row("orvel_pcp.lote_entrada", "id_lote_entrada id_item_pedido_lote id_item_tabela_pcp id_linha_producao id_parametro_lote "
                                  "id_rastreio_origem id_recepcao_origem data_etiqueta tara_total data_abate data_impressa "
                                  "data_producao data_validade codigo_sif certificado_sanitario");
    row("orvel_pcp.item_tabela_pcp", "id_item_tabela_pcp sif dias_validade");
    row("orvel_pcp.linha_producao", "id_linha_producao");
    row("orvel_pcp.recepcao_item_rastreado", "id_recepcao_item_rastreado id_recepcao_produto sif data_producao tipo documento");
    row("orvel_mat.material", "codigo_material");
    row("orvel_mat.fornecedor", "id_entidade sif");
    row("orvel_fin.cliente", "codigo_cliente");
    row("orvel_fin.regiao_venda", "sequencial_regiao_venda nome");
}

void TestDevDatabase::schemaHasWhatTheStatementsName()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    RawConnection connection(QStringLiteral("ORVEL"), m_demo);
    const QString schema = table.section(QLatin1Char('.'), 0, 0);
    const QString name = table.section(QLatin1Char('.'), 1);
    QStringList found;
    db::sqlite::Statement info(connection.db, QStringLiteral("SELECT name FROM pragma_table_info(?1, ?2)"));
    info.bind(1, name).bind(2, schema);
    while (info.step())
        found << info.text(0);
    for (const QString &column : columns)
        QVERIFY2(found.contains(column), qPrintable(table + QLatin1Char('.') + column));
    // Rows can be loaded naming only the key: every other column is nullable or defaulted.
    QVERIFY(connection.run(QStringLiteral("SAVEPOINT probe")).error.isEmpty());
    const auto insert = connection.run(QStringLiteral("INSERT INTO %1 (%2) VALUES (-1)").arg(table, columns.first()));
    QVERIFY2(!insert.failed(), qPrintable(insert.error));
    QVERIFY(connection.run(QStringLiteral("ROLLBACK TO probe")).error.isEmpty());
}

void TestDevDatabase::createKeepsOnlyDigests()
{
    const QString dir = m_root.filePath(QStringLiteral("empty"));
    const erp::Credentials credentials = testCredentials();
    erp::createDatabase(dir, erp::Seed::None, credentials);
    QVERIFY(erp::isDevelopmentDatabase(dir));
    const QStringList files = QDir(dir).entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
    QCOMPARE(files, (QStringList{QStringLiteral("orvel.db"), QStringLiteral("orvel_fin.db"), QStringLiteral("orvel_fis.db"),
                                 QStringLiteral("orvel_mat.db"), QStringLiteral("orvel_pcp.db"), QStringLiteral("orvel_ven.db")}));
    for (const QString &file : QDir(dir).entryList(QDir::Files)) {
        QFile bytes(QDir(dir).filePath(file));
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        const QByteArray content = bytes.readAll();
        QVERIFY2(!content.contains(credentials.rolePassword.toUtf8()), qPrintable(file));
        QVERIFY2(!content.contains(credentials.password.toUtf8()), qPrintable(file));
    }

    RawConnection connection(QStringLiteral("ORVEL"), dir);
    QCOMPARE(erp::checkCredential(connection.db, QStringLiteral("ROLE"), QStringLiteral("ORVEL_USER"), credentials.rolePassword),
             std::optional<bool>(true));
    QCOMPARE(erp::checkCredential(connection.db, QStringLiteral("USUARIO"), QStringLiteral("orvel"), credentials.password),
             std::optional<bool>(true));
    QCOMPARE(erp::checkCredential(connection.db, QStringLiteral("ROLE"), QStringLiteral("ORVEL_USER"), credentials.password),
             std::optional<bool>(false));
    QCOMPARE(countOf(connection, QStringLiteral("SELECT count(*) FROM orvel_fis.empresa")), 0);
    QVERIFY(countOf(connection, QStringLiteral("SELECT count(*) FROM orvel.mensagem_erro")) > 0);
}

void TestDevDatabase::createRefusesAnExistingDatabase()
{
    const QString dir = m_root.filePath(QStringLiteral("twice"));
    erp::createDatabase(dir, erp::Seed::None, testCredentials());
    const QFileInfo before(QDir(dir).filePath(QStringLiteral("orvel.db")));
    const QString message = messageOf([&] { erp::createDatabase(dir, erp::Seed::Demo, testCredentials()); });
    QVERIFY(message.contains(QLatin1String("orvel.db")));
    const QFileInfo after(QDir(dir).filePath(QStringLiteral("orvel.db")));
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.lastModified(), before.lastModified());
    RawConnection connection(QStringLiteral("ORVEL"), dir);
    QCOMPARE(countOf(connection, QStringLiteral("SELECT count(*) FROM orvel_fis.empresa")), 0);
}

void TestDevDatabase::demoSeedShowsTheTraceabilityCases_data()
{
    QTest::addColumn<QString>("query");
    const QString boxes = QStringLiteral(
        "SELECT count(*) FROM orvel_ven.romaneio r JOIN orvel_ven.pedido p ON p.sequencial_romaneio = r.sequencial_romaneio "
        "JOIN orvel_ven.item_pedido ip ON ip.sequencial_pedido = p.sequencial_pedido "
        "JOIN orvel_ven.item_pedido_lote il ON il.sequencial_item_pedido = ip.sequencial_item_pedido "
        "JOIN orvel_ven.produto pr ON pr.sequencial_produto = il.sequencial_produto "
        "LEFT JOIN orvel_ven.linha linha ON linha.sequencial_linha = pr.sequencial_linha "
        "JOIN orvel_pcp.lote_entrada l ON l.id_item_pedido_lote = il.id_item_pedido_lote "
        "LEFT JOIN orvel_pcp.recepcao_item_rastreado ri ON ri.id_recepcao_item_rastreado = l.id_rastreio_origem "
        "LEFT JOIN orvel_ven.recepcao_produto rp ON rp.id_recepcao_produto = ri.id_recepcao_produto WHERE ");
    QTest::newRow("three companies with establishment and trade name")
        << QStringLiteral("SELECT count(*) - 2 FROM orvel_fis.empresa WHERE sif IS NOT NULL AND nome_fantasia IS NOT NULL");
    QTest::newRow("region with accents") << QStringLiteral("SELECT count(*) FROM orvel_fin.regiao_venda WHERE nome = 'Sul Gaúcho'");
    QTest::newRow("shipment with loading number") << boxes + QStringLiteral("r.carregamento IS NOT NULL");
    QTest::newRow("shipment without loading number") << boxes + QStringLiteral("r.carregamento IS NULL");
    QTest::newRow("several departure dates") << QStringLiteral("SELECT count(DISTINCT data_saida) - 2 FROM orvel_ven.romaneio");
    QTest::newRow("shipment without boxes")
        << QStringLiteral("SELECT count(*) FROM orvel_ven.romaneio r WHERE NOT EXISTS "
                          "(SELECT 1 FROM orvel_ven.pedido p WHERE p.sequencial_romaneio = r.sequencial_romaneio)");
    QTest::newRow("traced, slaughter traceability") << boxes + QStringLiteral("rp.utiliza_rastreabilidade_abate = 1");
    QTest::newRow("traced, no slaughter traceability") << boxes + QStringLiteral("rp.utiliza_rastreabilidade_abate = 0");
    QTest::newRow("traced item without establishment") << boxes + QStringLiteral("ri.sif IS NULL");
    QTest::newRow("traced lot without production-table item") << boxes + QStringLiteral("ri.id_recepcao_item_rastreado IS NOT NULL AND l.id_item_tabela_pcp IS NULL");
    QTest::newRow("untraced, slaughter 30/12/1899") << boxes + QStringLiteral("l.id_rastreio_origem IS NULL AND l.data_abate = '1899-12-30'");
    QTest::newRow("untraced, no slaughter date") << boxes + QStringLiteral("l.id_rastreio_origem IS NULL AND l.data_abate IS NULL");
    QTest::newRow("untraced, no production date") << boxes + QStringLiteral("l.id_rastreio_origem IS NULL AND l.data_producao IS NULL AND l.data_abate > '1900'");
    QTest::newRow("offal line") << boxes + QStringLiteral("linha.origem = 'M'");
    QTest::newRow("product without line") << boxes + QStringLiteral("pr.sequencial_linha IS NULL");
    QTest::newRow("identical boxes")
        << QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM orvel_pcp.lote_entrada l JOIN orvel_ven.item_pedido_lote il "
                          "ON il.id_item_pedido_lote = l.id_item_pedido_lote GROUP BY il.sequencial_item_pedido, "
                          "date(l.data_etiqueta), l.data_abate, l.data_impressa, l.data_producao, l.data_validade, "
                          "l.id_rastreio_origem, l.id_recepcao_origem, l.id_item_tabela_pcp, l.codigo_sif, "
                          "l.certificado_sanitario HAVING count(*) > 1)");
}

void TestDevDatabase::demoSeedShowsTheTraceabilityCases()
{
    QFETCH(QString, query);
    RawConnection connection(QStringLiteral("ORVEL"), m_demo);
    QVERIFY(countOf(connection, query) > 0);
}

void TestDevDatabase::generatedBoxesAllReachTheReport_data()
{
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("company"); // 0: default
    QTest::newRow("one box, default company") << 1 << 0;
    QTest::newRow("several lots, second company") << 1777 << 2;
}

void TestDevDatabase::generatedBoxesAllReachTheReport()
{
    QFETCH(int, boxes);
    QFETCH(int, company);
    RawConnection connection(QStringLiteral("ORVEL"), m_demo);
    const qint64 lastShipment = countOf(connection, QStringLiteral("SELECT max(sequencial_romaneio) FROM orvel_ven.romaneio"));
    const QDate departure(2026, 12, 10);
    const erp::ShipmentRef ref = erp::generateShipment(m_demo, boxes, company ? std::optional<int>(company) : std::nullopt, departure);
    QCOMPARE(ref.company, company ? company : 1);
    QVERIFY(ref.shipment > lastShipment);

    const qint64 traced = countOf(connection, reportBoxCount(Lots::Traced), {ref.company, ref.shipment});
    const qint64 untraced = countOf(connection, reportBoxCount(Lots::Untraced), {ref.company, ref.shipment});
    QCOMPARE(traced + untraced, qint64(boxes));
    if (boxes > 500) {
        QVERIFY(traced > 0);
        QVERIFY(untraced > 0);
        QVERIFY(countOf(connection, QStringLiteral("SELECT count(DISTINCT il.sequencial_produto) FROM orvel_ven.item_pedido_lote il "
                                                   "JOIN orvel_ven.item_pedido ip USING (sequencial_item_pedido) "
                                                   "JOIN orvel_ven.pedido p USING (sequencial_pedido) WHERE p.sequencial_romaneio = ?1"),
                        {ref.shipment})
                > 3);
    }
    QCOMPARE(connection.run(QStringLiteral("SELECT data_saida FROM orvel_ven.romaneio WHERE sequencial_romaneio = ?1"), {ref.shipment})
                 .value.toString(),
             QStringLiteral("2026-12-10"));
    // Another company's number finds nothing.
    QCOMPARE(countOf(connection, reportBoxCount(Lots::Untraced), {ref.company + 1, ref.shipment}), 0);
    // Every traced item of the shipment names its reception's certificate and its own number.
    QCOMPARE(countOf(connection,
                 QStringLiteral("SELECT count(*) FROM orvel_pcp.recepcao_item_rastreado ri "
                                "JOIN orvel_pcp.lote_entrada l ON l.id_rastreio_origem = ri.id_recepcao_item_rastreado "
                                "JOIN orvel_ven.item_pedido_lote il USING (id_item_pedido_lote) "
                                "JOIN orvel_ven.item_pedido ip USING (sequencial_item_pedido) "
                                "JOIN orvel_ven.pedido p USING (sequencial_pedido) "
                                "WHERE p.sequencial_romaneio = ?1 "
                                "AND ri.documento NOT GLOB 'CSI-RS-' || ri.id_recepcao_produto || '-[0-9][0-9]'"),
                 {ref.shipment}),
        0);
}

void TestDevDatabase::generatorRefusesBadRequests()
{
    RawConnection connection(QStringLiteral("ORVEL"), m_demo);
    const QString shipments = QStringLiteral("SELECT count(*) FROM orvel_ven.romaneio");
    const qint64 before = countOf(connection, shipments);
    QVERIFY(messageOf([&] { erp::generateShipment(m_demo, 10, 99); }).startsWith(QLatin1String("ORA-")));
    QVERIFY(messageOf([&] { erp::generateShipment(m_demo, 0); }).startsWith(QLatin1String("ORA-")));
    QVERIFY(messageOf([&] { erp::generateShipment(m_root.filePath(QStringLiteral("nothing")), 10); }).startsWith(QLatin1String("ORA-")));
    QCOMPARE(countOf(connection, shipments), before);
}

void TestDevDatabase::generatorFillsAnEmptyDatabase()
{
    const QString dir = m_root.filePath(QStringLiteral("bare"));
    erp::createDatabase(dir, erp::Seed::None, testCredentials());
    const erp::ShipmentRef ref = erp::generateShipment(dir, 120);
    RawConnection connection(QStringLiteral("ORVEL"), dir);
    QCOMPARE(countOf(connection, reportBoxCount(Lots::Traced), {ref.company, ref.shipment})
                 + countOf(connection, reportBoxCount(Lots::Untraced), {ref.company, ref.shipment}),
             120);
    QCOMPARE(connection.run(QStringLiteral("SELECT \"orvel.permissao_empresa\"(?1)"), {ref.company}).value.toInt(), 1);
}

namespace {
// Every row the generator writes, in key order, as text.
QStringList shipmentRows(RawConnection &connection)
{
    QStringList rows;
    const char *const tables[] = {"orvel_ven.romaneio", "orvel_ven.recepcao_produto", "orvel_ven.pedido",
        "orvel_ven.item_pedido", "orvel_ven.item_pedido_lote", "orvel_pcp.lote_entrada",
        "orvel_pcp.recepcao_item_rastreado"};
    for (const char *table : tables) {
        db::sqlite::Statement select(connection.db, QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
        while (select.step()) {
            QStringList cells{QLatin1String(table)};
            for (int i = 0; i < select.columnCount(); ++i)
                cells << (select.isNull(i) ? QStringLiteral("<null>") : select.text(i));
            rows << cells.join(QLatin1Char('|'));
        }
    }
    return rows;
}
} // namespace

// Many shipments in one transaction are the shipments that one call each would make, departing
// about 6,000 boxes a day back from the last one.
void TestDevDatabase::bulkShipmentsAreTheShipmentsMadeOneByOne()
{
    const QDate last(2026, 12, 10);
    RawConnection bulk;
    erp::BulkShipments request;
    request.shipments = 9;
    request.boxes = 1500;
    request.lastDeparture = last;
    QList<qint64> progress;
    request.progress = [&](qint64 written, qint64 total) {
        progress << written;
        return total == 9 * 1500;
    };
    const erp::ShipmentRef lastRef = erp::generateShipments(bulk.db, request, QStringLiteral("ORVEL"));
    QCOMPARE(progress.last(), 9 * 1500);
    QVERIFY(std::is_sorted(progress.cbegin(), progress.cend()));

    RawConnection single;
    erp::ShipmentRef ref;
    for (int n = 0; n < 9; ++n) {
        const QDate departure = last.addDays(-((8 - n) / 4)); // four 1,500-box shipments a day
        ref = erp::generateShipment(single.db, 1500, std::nullopt, departure, QStringLiteral("ORVEL"));
    }
    QCOMPARE(lastRef.shipment, ref.shipment);
    QCOMPARE(lastRef.company, ref.company);
    const QStringList rows = shipmentRows(bulk);
    QCOMPARE(rows.size(), shipmentRows(single).size());
    QCOMPARE(rows, shipmentRows(single));
    QCOMPARE(countOf(bulk, QStringLiteral("SELECT count(DISTINCT data_saida) FROM orvel_ven.romaneio")), 3);
    QCOMPARE(countOf(bulk, QStringLiteral("SELECT count(*) FROM orvel_ven.romaneio WHERE data_saida = '2026-12-10'")), 4);
}

void TestDevDatabase::cancelledBulkKeepsNothing()
{
    RawConnection connection;
    erp::BulkShipments request;
    request.shipments = 5;
    request.boxes = 500;
    request.lastDeparture = QDate(2026, 12, 10);
    request.progress = [](qint64 written, qint64) { return written < 1200; };
    const QString message = messageOf([&] { erp::generateShipments(connection.db, request, QStringLiteral("ORVEL")); });
    QVERIFY2(message.startsWith(QLatin1String("ORA-01013")), qPrintable(message));
    QCOMPARE(countOf(connection, QStringLiteral("SELECT count(*) FROM orvel_ven.romaneio")), 0);
    QCOMPARE(countOf(connection, QStringLiteral("SELECT count(*) FROM orvel_pcp.lote_entrada")), 0);
}

void TestDevDatabase::loginChecksTheStoredDigest_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password"); // "<right>" for the stored one
    QTest::addColumn<bool>("settingsFile"); // whether the installation settings file exists
    QTest::addColumn<QString>("error");     // %1: the settings file
    const QString denied = QStringLiteral("ORA-01017: invalid username/password; logon denied");
    QTest::newRow("right") << QStringLiteral("ORVEL") << QStringLiteral("<right>") << true << QString();
    QTest::newRow("user in lower case") << QStringLiteral("orvel") << QStringLiteral("<right>") << true << QString();
    QTest::newRow("wrong password") << QStringLiteral("ORVEL") << QStringLiteral("NOTTHEPASSWORD99") << true << denied;
    QTest::newRow("no password") << QStringLiteral("ORVEL") << QString() << true
                                 << QStringLiteral("ORA-01005: null password given; logon denied");
    QTest::newRow("no password, no settings file")
        << QStringLiteral("ORVEL") << QString() << false
        << QStringLiteral("ORA-01005: null password given; logon denied (the settings file %1 does not exist)");
    QTest::newRow("unknown user") << QStringLiteral("SCOTT") << QStringLiteral("<right>") << true << denied;
}

void TestDevDatabase::loginChecksTheStoredDigest()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, settingsFile);
    QFETCH(QString, error);
    if (password == QLatin1String("<right>"))
        password = m_demoCredentials.password;
    const EnvironmentGuard settingsGuard("R206_SETTINGS");
    const QString settingsPath
        = m_root.filePath(settingsFile ? QStringLiteral("login.ini") : QStringLiteral("none.ini"));
    if (settingsFile)
        settings::InstallationSettings().save(settingsPath);
    qputenv("R206_SETTINGS", QFile::encodeName(settingsPath));
    db::Database database;
    database.setParams(db::ParamList({QStringLiteral("SERVER NAME=") + m_demo, QStringLiteral("USER NAME=") + user,
                                      QStringLiteral("PASSWORD=") + password}));
    const QString message = messageOf([&] { database.open(); });
    QCOMPARE(message, error.contains(QLatin1String("%1")) ? error.arg(settingsPath) : error);
    QCOMPARE(database.connected(), error.isEmpty());
}

void TestDevDatabase::aliasesAndClockOffsetComeFromTheSettings()
{
    const EnvironmentGuard settingsGuard("R206_SETTINGS");
    const EnvironmentGuard offsetGuard("R206_CLOCK_OFFSET");
    const QString path = m_root.filePath(QStringLiteral("settings.ini"));
    settings::InstallationSettings installation;
    installation.setAliasFolder(QStringLiteral("ORVEL_TESTE"), m_demo);
    installation.clockOffsetSeconds = 2 * 86400;
    installation.save(path);
    qputenv("R206_SETTINGS", path.toUtf8());

    // Seconds between the server's clock, as SYSDATE shows it, and the local one.
    const auto serverAhead = [&](const QString &server) -> qint64 {
        db::Database database;
        database.setParams(db::ParamList({QStringLiteral("SERVER NAME=") + server, QStringLiteral("USER NAME=ORVEL"),
                                          QStringLiteral("PASSWORD=") + m_demoCredentials.password}));
        db::Query query;
        query.setDatabase(&database);
        query.setSql(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
        query.open();
        return QDateTime::currentDateTime().secsTo(query.field(0).asDateTime());
    };
    qunsetenv("R206_CLOCK_OFFSET");
    QVERIFY(qAbs(serverAhead(QStringLiteral("orvel_teste")) - 2 * 86400) < 60);
    qputenv("R206_CLOCK_OFFSET", "-86400");
    QVERIFY(qAbs(serverAhead(m_demo) + 86400) < 60);

    db::Database byAlias;
    byAlias.setParams(db::ParamList({QStringLiteral("SERVER NAME=orvel_teste"), QStringLiteral("USER NAME=ORVEL"),
                                     QStringLiteral("PASSWORD=") + m_demoCredentials.password}));
    byAlias.open();
    QVERIFY(byAlias.connected());

    db::Database unknown;
    unknown.setParams(db::ParamList({QStringLiteral("SERVER NAME=ORVEL_NADA"), QStringLiteral("USER NAME=ORVEL")}));
    QVERIFY(messageOf([&] { unknown.open(); }).startsWith(QLatin1String("ORA-12154")));
}

void TestDevDatabase::inconsistenciesArePerSession()
{
    // Gathered and written per session, as the ERP's global temporary table holds them: another
    // session neither sees the rows nor loses them to its own unconditional clearing.
    RawConnection first(QStringLiteral("ORVEL"), m_demo);
    RawConnection second(QStringLiteral("ORVEL"), m_demo);
    const QString add = QStringLiteral("SELECT \"orvel_fis.pkg_inconsistencia_contabil.adiciona_inconsistencia\""
                                       "(?1, NULL, ?2, 'NF-e', '1/1', 'Sem conta')");
    const QString write = QStringLiteral("SELECT \"orvel_fis.pkg_inconsistencia_contabil.grava_inconsistencia\"()");
    const QString count = QStringLiteral("SELECT count(*) FROM orvel_fis.inconsistencia_contabilizacao");
    QVERIFY(!first.run(add, {1, 11}).failed());
    QVERIFY(!second.run(write).failed());
    QCOMPARE(countOf(second, count), 0);
    QVERIFY(!first.run(write).failed());
    QCOMPARE(countOf(first, count), 1);
    QCOMPARE(countOf(second, count), 0);
    QVERIFY(!second.run(add, {2, 22}).failed());
    QVERIFY(!second.run(write).failed());
    QVERIFY(!second.run(QStringLiteral("DELETE FROM orvel_fis.inconsistencia_contabilizacao")).failed());
    QCOMPARE(countOf(second, count), 0);
    QCOMPARE(countOf(first, QStringLiteral("SELECT sum(chave) FROM orvel_fis.inconsistencia_contabilizacao")), 11);

    // A rolled-back transaction takes its rows back; a savepoint only what came after it.
    QVERIFY(!first.run(QStringLiteral("BEGIN")).failed());
    QVERIFY(!first.run(QStringLiteral("INSERT INTO orvel_fis.inconsistencia_contabilizacao (chave) VALUES (100)")).failed());
    QVERIFY(!first.run(QStringLiteral("SAVEPOINT a")).failed());
    QVERIFY(!first.run(QStringLiteral("DELETE FROM orvel_fis.inconsistencia_contabilizacao")).failed());
    QVERIFY(!first.run(QStringLiteral("ROLLBACK TO a")).failed());
    QCOMPARE(countOf(first, QStringLiteral("SELECT sum(chave) FROM orvel_fis.inconsistencia_contabilizacao")), 111);
    QVERIFY(!first.run(QStringLiteral("ROLLBACK")).failed());
    QCOMPARE(countOf(first, QStringLiteral("SELECT sum(chave) FROM orvel_fis.inconsistencia_contabilizacao")), 11);

    // The rows go with the session.
    RawConnection third(QStringLiteral("ORVEL"), m_demo);
    QCOMPARE(countOf(third, count), 0);
}

void TestDevDatabase::sharedInconsistencyTableOfAnOlderFolderBecomesPerSession()
{
    QTemporaryDir root;
    const QString dir = root.filePath(QStringLiteral("old"));
    erp::createDatabase(dir, erp::Seed::None, m_demoCredentials);
    {
        // As folders made earlier have it: an ordinary table every session shares.
        RawConnection raw(QStringLiteral("ORVEL"), dir);
        QVERIFY(!raw.run(QStringLiteral("DROP TABLE orvel_fis.inconsistencia_contabilizacao")).failed());
        QVERIFY(!raw.run(QStringLiteral("CREATE TABLE orvel_fis.inconsistencia_contabilizacao (codigo_empresa NUMBER(4), "
                                        "data DATE, chave NUMBER(12), especie VARCHAR2(30), documento VARCHAR2(30), "
                                        "descricao_erro VARCHAR2(4000))")).failed());
        QVERIFY(!raw.run(QStringLiteral("INSERT INTO orvel_fis.inconsistencia_contabilizacao (chave) VALUES (7)")).failed());
    }
    const EnvironmentGuard settingsGuard("R206_SETTINGS");
    const QString settingsPath = root.filePath(QStringLiteral("settings.ini"));
    settings::InstallationSettings().save(settingsPath);
    qputenv("R206_SETTINGS", QFile::encodeName(settingsPath));
    const auto connect = [&](db::Database &database) {
        database.setParams(db::ParamList({QStringLiteral("SERVER NAME=") + dir, QStringLiteral("USER NAME=ORVEL"),
                                          QStringLiteral("PASSWORD=") + m_demoCredentials.password}));
        database.open();
    };
    db::Database one;
    db::Database other;
    connect(one);
    connect(other);
    const auto rows = [](db::Database &database) {
        db::Query query;
        query.setDatabase(&database);
        query.setSql(QStringLiteral("select count(*) from orvel_fis.inconsistencia_contabilizacao"));
        query.open();
        return query.field(0).asInteger();
    };
    QCOMPARE(rows(one), 0);
    db::Query insert;
    insert.setDatabase(&one);
    insert.setSql(QStringLiteral("insert into orvel_fis.inconsistencia_contabilizacao (chave) values (1)"));
    insert.execSql();
    QCOMPARE(rows(one), 1);
    QCOMPARE(rows(other), 0);
}

// A folder made with an index on the lots' traced item and without statistics is brought up to
// date by the first connection.
void TestDevDatabase::olderFolderLosesTheTracedLotIndexAndGetsStatistics()
{
    QTemporaryDir root;
    const QString dir = root.filePath(QStringLiteral("old"));
    erp::createDatabase(dir, erp::Seed::None, m_demoCredentials);
    const QString indexSql = QStringLiteral(
        "SELECT sql FROM orvel_pcp.sqlite_master WHERE type = 'index' AND name = 'lote_entrada_rastreio'");
    {
        RawConnection raw(QStringLiteral("ORVEL"), dir);
        QVERIFY(raw.run(indexSql).value.isNull());
        QVERIFY(erp::keepsPlannerStatistics(raw.db));
        QVERIFY(!raw.run(QStringLiteral("CREATE INDEX orvel_pcp.lote_entrada_rastreio ON lote_entrada (id_rastreio_origem)")).failed());
        for (const QString &schema : erp::schemaNames())
            QVERIFY(!raw.run(QStringLiteral("DROP TABLE %1.sqlite_stat1").arg(schema)).failed());
        QVERIFY(!erp::keepsPlannerStatistics(raw.db));
    }
    const EnvironmentGuard settingsGuard("R206_SETTINGS");
    const QString settingsPath = root.filePath(QStringLiteral("settings.ini"));
    settings::InstallationSettings().save(settingsPath);
    qputenv("R206_SETTINGS", QFile::encodeName(settingsPath));
    db::Database database;
    database.setParams(db::ParamList({QStringLiteral("SERVER NAME=") + dir, QStringLiteral("USER NAME=ORVEL"),
                                      QStringLiteral("PASSWORD=") + m_demoCredentials.password}));
    database.open();
    database.close();
    RawConnection raw(QStringLiteral("ORVEL"), dir);
    QVERIFY(raw.run(indexSql).value.isNull());
    QVERIFY(erp::keepsPlannerStatistics(raw.db));
    QCOMPARE(countOf(raw, QStringLiteral("SELECT count(*) FROM orvel_ven.sqlite_stat1 WHERE stat = '6700 1'")), 1);
}

QTEST_GUILESS_MAIN(TestDevDatabase)
#include "tst_dev_database.moc"
