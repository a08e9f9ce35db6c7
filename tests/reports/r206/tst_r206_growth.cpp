// What the R206 road costs as the database grows: the statements the window, the search and the
// error window send, run on one shipment in a database holding only it and again after some
// hundred thousand boxes of other shipments were added, under every state of the planner's
// statistics. SQLite's own count of virtual-machine steps measures the work (no clock, so a busy
// machine cannot make the test pass or fail), and the main query's plan must start from the
// shipment in both of its branches.
#include "erp/database/Generator.h"
#include "erp/database/PlannerStatistics.h"
#include "erp/database/Schema.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/sqlite/Connection.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/db/sqlite/Statement.h"
#include "reports/r206/R206Queries.h"
#include "search/SearchStatement.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QMap>
#include <QTest>
#include <sqlite3.h>

namespace {

enum class Statistics { None, Kept, Analyzed, Optimized, GatheredWhileSmall };

struct Cost
{
    qint64 steps = 0;     // virtual-machine steps
    qint64 scanSteps = 0; // rows stepped through in full table scans
};
// Statement text (as SQLite ran it) to the cost of its runs.
using Costs = QMap<QString, Cost>;

int traceProfile(unsigned kind, void *context, void *statement, void *)
{
    if (kind == SQLITE_TRACE_PROFILE) {
        auto *stmt = static_cast<sqlite3_stmt *>(statement);
        Cost &cost = (*static_cast<Costs *>(context))[QString::fromUtf8(sqlite3_sql(stmt))];
        cost.steps += sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 1);
        cost.scanSteps += sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
    }
    return 0;
}

// Statistics gathered by ANALYZE while the database held only the one shipment.
QStringList smallDatabaseStatistics;

// Drops, restores or gathers the statistics of every schema; the planner reads them at once.
void setStatistics(sqlite3 *db, Statistics statistics)
{
    for (const QString &schema : erp::schemaNames()) {
        // The connection keeps what it read until statistics are loaded again: an empty table
        // loaded leaves every index to the planner's defaults.
        db::sqlite::exec(db, QStringLiteral("DROP TABLE IF EXISTS %1.sqlite_stat1").arg(schema));
        db::sqlite::exec(db, QStringLiteral("ANALYZE %1.sqlite_master").arg(schema));
        db::sqlite::exec(db, QStringLiteral("DROP TABLE %1.sqlite_stat1").arg(schema));
    }
    switch (statistics) {
    case Statistics::None:
        break;
    case Statistics::GatheredWhileSmall:
        for (const QString &schema : erp::schemaNames()) {
            db::sqlite::exec(db, QStringLiteral("ANALYZE %1.sqlite_master").arg(schema));
            for (const QString &row : smallDatabaseStatistics)
                if (row.section(QLatin1Char('|'), 0, 0) == schema)
                    db::sqlite::exec(db,
                        QStringLiteral("INSERT INTO %1.sqlite_stat1 VALUES ('%2', '%3', '%4')")
                            .arg(schema, row.section(QLatin1Char('|'), 1, 1), row.section(QLatin1Char('|'), 2, 2),
                                row.section(QLatin1Char('|'), 3, 3)));
            db::sqlite::exec(db, QStringLiteral("ANALYZE %1.sqlite_master").arg(schema));
        }
        // What every connection to a folder does with them.
        if (erp::plannerStatisticsNeedWriting(db))
            erp::writePlannerStatistics(db);
        break;
    case Statistics::Kept:
        erp::writePlannerStatistics(db);
        break;
    case Statistics::Analyzed:
        db::sqlite::exec(db, QStringLiteral("ANALYZE"));
        break;
    case Statistics::Optimized:
        db::sqlite::exec(db, QStringLiteral("PRAGMA optimize"));
        break;
    }
}

QStringList planOf(sqlite3 *db, const QString &sql)
{
    QStringList lines;
    db::sqlite::Statement explain(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    while (explain.step())
        lines << explain.text(3);
    return lines;
}

} // namespace

Q_DECLARE_METATYPE(Statistics)

class TestR206Growth : public QObject
{
    Q_OBJECT
    db::Database m_database;
    sqlite3 *m_db = nullptr;
    erp::ShipmentRef m_shipment;
    QMap<Statistics, Costs> m_fresh;

    // Every statement of the road for the shipment, as the window and the error window send them.
    Costs runRoad()
    {
        Costs costs;
        sqlite3_trace_v2(m_db, SQLITE_TRACE_PROFILE, traceProfile, &costs);
        const auto open = [this](const QStringList &sql, const QList<QPair<QString, QVariant>> &params = {}) {
            db::Query query;
            query.setDatabase(&m_database);
            query.sql() = sql;
            for (const auto &[name, value] : params)
                query.paramByName(name).setAsString(value.toString());
            query.open();
            for (query.first(); !query.eof(); query.next()) {
            }
        };
        open(r206::empresaSql());
        open({QStringLiteral("select ORVEL.PKG_ORVEL.Get_Empresa EMPRESA from dual")});
        QStringList search = search::wrappedStatement(r206::romaneioSearchSql(
            QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), QString::number(m_shipment.company)));
        open(search);
        search::setSearchCondition(search,
            search::columnExpression(search::CaseMode::Upper, QStringLiteral("Romaneio")) + QLatin1Char(' ')
                + search::predicado(QStringLiteral("Iniciado"), QString::number(m_shipment.shipment)));
        open(search);
        open({QStringLiteral("SELECT rv.nome FROM orvel_ven.romaneio ro, orvel_fin.regiao_venda rv WHERE "
                             "ro.sequencial_romaneio = :1"),
                 QStringLiteral("AND (rv.sequencial_regiao_venda = ro.sequencial_regiao_venda)")},
            {{QStringLiteral("1"), QString::number(m_shipment.shipment)}});
        db::Query main;
        main.setDatabase(&m_database);
        main.sql() = r206::relatorioEmbarqueSql();
        r206::openRelatorioEmbarque(main, m_shipment.company, double(m_shipment.shipment));
        for (main.first(); !main.eof(); main.next()) {
        }
        open({QStringLiteral("select orvel.pkg_erro.mensagem_erro(:1) mensagem from dual")},
            {{QStringLiteral("1"), QStringLiteral("ORA-00001: unique constraint (ORVEL.PK) violated")}});
        sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
        return costs;
    }

    QString mainQueryText(const Costs &costs)
    {
        for (auto it = costs.cbegin(); it != costs.cend(); ++it)
            if (it.key().contains(QLatin1String("UNION ALL")))
                return it.key();
        return {};
    }

    static void addStatisticsRows()
    {
        QTest::addColumn<Statistics>("statistics");
        QTest::newRow("none") << Statistics::None;
        QTest::newRow("kept by the database") << Statistics::Kept;
        QTest::newRow("gathered by ANALYZE") << Statistics::Analyzed;
        QTest::newRow("PRAGMA optimize") << Statistics::Optimized;
        QTest::newRow("gathered while the database was small") << Statistics::GatheredWhileSmall;
    }

private Q_SLOTS:
    void initTestCase()
    {
        erp::installDevelopmentDatabase();
        m_database.setDatabaseName(QStringLiteral("Data_Base"));
        erp::TestDatabaseOptions options;
        options.generatedBoxes = 1500;
        const erp::TestDatabaseLogin login = erp::openTestDatabase(m_database, options);
        QVERIFY(login.generated);
        m_shipment = *login.generated;
        auto *connection = dynamic_cast<db::sqlite::SqliteConnection *>(&m_database.connection());
        QVERIFY(connection);
        m_db = connection->handle();

        setStatistics(m_db, Statistics::Analyzed);
        for (const QString &schema : erp::schemaNames()) {
            db::sqlite::Statement rows(m_db, QStringLiteral("SELECT tbl, idx, stat FROM %1.sqlite_stat1").arg(schema));
            while (rows.step())
                smallDatabaseStatistics << QStringList{schema, rows.text(0), rows.text(1), rows.text(2)}.join(QLatin1Char('|'));
        }
        QVERIFY(!smallDatabaseStatistics.isEmpty());
        for (const Statistics statistics : {Statistics::None, Statistics::Kept, Statistics::Analyzed,
                 Statistics::Optimized, Statistics::GatheredWhileSmall}) {
            setStatistics(m_db, statistics);
            m_fresh.insert(statistics, runRoad());
        }
        // About 300,000 boxes of other shipments, departing on the days before.
        erp::BulkShipments bulk;
        bulk.shipments = 200;
        bulk.boxes = 1500;
        bulk.company = m_shipment.company;
        bulk.lastDeparture = QDate::currentDate().addDays(-1);
        erp::generateShipments(m_db, bulk, login.user);
    }

    void mainQueryStartsFromTheShipment_data() { addStatisticsRows(); }
    void mainQueryStartsFromTheShipment()
    {
        QFETCH(Statistics, statistics);
        setStatistics(m_db, statistics);
        const QString sql = mainQueryText(runRoad());
        QVERIFY2(!sql.isEmpty(), "the main query did not run");
        const QStringList plan = planOf(m_db, sql);
        const QString shown = plan.join(QLatin1Char('\n'));
        // The plan of each branch of the union, in loop order.
        QList<QStringList> branches;
        for (const QString &line : plan) {
            if (line.contains(QLatin1String("SUBQUERY")) || line == QLatin1String("UNION ALL"))
                branches.append(QStringList());
            else if (!branches.isEmpty() && (line.startsWith(QLatin1String("SEARCH ")) || line.startsWith(QLatin1String("SCAN "))))
                branches.last() << line;
        }
        QCOMPARE(branches.size(), 2);
        // From the shipment's key to its orders, items, boxes and lots, in that order; a one-row
        // company read may come first.
        const QStringList walk = {
            QStringLiteral("SEARCH R USING INDEX sqlite_autoindex_romaneio_1 (sequencial_romaneio=?)"),
            QStringLiteral("SEARCH P USING INDEX pedido_romaneio (sequencial_romaneio=?)"),
            QStringLiteral("SEARCH IP USING INDEX item_pedido_pedido (sequencial_pedido=?)"),
            QStringLiteral("SEARCH IL USING INDEX item_pedido_lote_item (sequencial_item_pedido=?)"),
            QStringLiteral("SEARCH L USING INDEX lote_entrada_item_pedido_lote (id_item_pedido_lote=?)"),
        };
        for (const QStringList &branch : branches) {
            QStringList reads = branch;
            if (!reads.isEmpty() && (reads.first().startsWith(QLatin1String("SEARCH EMP ")) || reads.first().startsWith(QLatin1String("SCAN EMP"))))
                reads.removeFirst();
            QVERIFY2(!reads.isEmpty() && reads.first() == walk.first(), qPrintable(shown));
            qsizetype at = 0;
            for (const QString &step : walk) {
                at = reads.indexOf(step, at);
                QVERIFY2(at >= 0, qPrintable(step + QStringLiteral(" missing in\n") + shown));
            }
            // No table that the shipments fill is read whole.
            for (const QString &line : reads)
                for (const char *alias : {"IL", "L", "IP", "P", "R", "RP", "RI", "RC"})
                    QVERIFY2(!(line + QLatin1Char(' ')).startsWith(QStringLiteral("SCAN %1 ").arg(QLatin1String(alias))),
                        qPrintable(shown));
        }
    }

    // Every statement costs what it cost in the fresh database, within 1.2 times.
    void roadCostsTheSameInABiggerDatabase_data() { addStatisticsRows(); }
    void roadCostsTheSameInABiggerDatabase()
    {
        QFETCH(Statistics, statistics);
        setStatistics(m_db, statistics);
        const Costs grown = runRoad();
        const Costs &fresh = m_fresh.value(statistics);
        // The data layer's own look-ups (column types, read once per connection) may run only once.
        int compared = 0;
        for (auto it = fresh.cbegin(); it != fresh.cend(); ++it) {
            if (!grown.contains(it.key()))
                continue;
            ++compared;
            const Cost before = it.value();
            const Cost after = grown.value(it.key());
            // No more rows read in full scans (those of small tables that do not grow), and no more work.
            QVERIFY2(after.scanSteps <= before.scanSteps && after.steps <= before.steps * 12 / 10 + 10,
                qPrintable(QStringLiteral("%1 -> %2 steps, %3 -> %4 in scans: %5")
                               .arg(before.steps)
                               .arg(after.steps)
                               .arg(before.scanSteps)
                               .arg(after.scanSteps)
                               .arg(it.key())));
        }
        QVERIFY(!mainQueryText(fresh).isEmpty());
        QCOMPARE(mainQueryText(grown), mainQueryText(fresh));
        QVERIFY2(compared >= 7, qPrintable(QStringList(grown.keys()).join(QLatin1Char('\n'))));
    }

    // The database keeps a row for every index, so that no index is left to the planner's guess.
    void keptStatisticsCoverEveryIndex()
    {
        setStatistics(m_db, Statistics::Kept);
        QVERIFY(erp::keepsPlannerStatistics(m_db));
        for (const QString &schema : erp::schemaNames()) {
            db::sqlite::Statement missing(m_db,
                QStringLiteral("SELECT i.name FROM %1.sqlite_master i WHERE i.type = 'index' AND NOT EXISTS "
                               "(SELECT 1 FROM %1.sqlite_stat1 s WHERE s.idx = i.name AND s.tbl = i.tbl_name)")
                    .arg(schema));
            QStringList names;
            while (missing.step())
                names << missing.text(0);
            QVERIFY2(names.isEmpty(), qPrintable(schema + QStringLiteral(": ") + names.join(QLatin1Char(' '))));
        }
    }
};

QTEST_GUILESS_MAIN(TestR206Growth)
#include "tst_r206_growth.moc"
