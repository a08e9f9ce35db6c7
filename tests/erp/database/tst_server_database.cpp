// The development database on a real PostgreSQL server (a private cluster that CTest starts with
// scripts/pg-cluster), reached through our ODBC driver and PostgreSQL's ODBC driver, the Oracle
// dialect translated for it: the same statements as the embedded database with the same answers,
// what the translator writes judged by what the server answers, and the server's faults.
#include "BothDrivers.h"
#include "HostileStatements.h"
#include "TestCluster.h"
#include "erp/database/DevDatabase.h"
#include "erp/database/server/ServerDatabase.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/odbc/OdbcConnection.h"
#include "platform/settings/InstallationSettings.h"
#include "session/OwnConnection.h"
#include "reports/r206/R206Queries.h"
#include "search/SearchStatement.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUuid>
#include <atomic>
#include <thread>

namespace {

using namespace bothdrivers;
using Dialect = settings::InstallationSettings::OdbcAlias::Dialect;

QString randomSecret(QChar first, int length)
{
    return first + QUuid::createUuid().toString(QUuid::Id128).left(length - 1).toUpper();
}

db::odbc::OdbcConnection *odbcOf(db::Database &database)
{
    return dynamic_cast<db::odbc::OdbcConnection *>(&database.connection());
}

QString firstRow(const Answer &answer)
{
    if (!answer.error.isEmpty())
        return answer.error;
    if (answer.rows.isEmpty())
        return QStringLiteral("<no row>");
    QStringList cells;
    for (const QVariant &value : answer.rows.first()) {
        if (value.isNull())
            cells << QStringLiteral("<null>");
        else if (value.typeId() == QMetaType::QDateTime)
            cells << value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        else if (value.typeId() == QMetaType::QDate)
            cells << value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        else
            cells << value.toString();
    }
    return cells.join(QLatin1Char('|'));
}

} // namespace

class TestServerDatabase : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_admin;    // the administrator's connection string to the test database
    QString m_database; // its name
    QString m_settingsPath;
    settings::InstallationSettings m_settings;
    erp::ShipmentRef m_shipment;
    QDateTime m_departureWithTime;
    std::unique_ptr<db::Database> m_embedded;
    std::unique_ptr<db::Database> m_server;

    std::unique_ptr<db::Database> connect(const QString &alias, const QString &password = {})
    {
        auto database = std::make_unique<db::Database>();
        session::configureOwnConnection(*database,
            session::OwnLogin{alias, m_settings.userName, password.isEmpty() ? m_settings.password : password,
                m_settings.rolePassword, QStringLiteral("1")});
        database->open();
        return database;
    }

    db::odbc::OdbcConnection admin()
    {
        return db::odbc::OdbcConnection(
            {QStringLiteral("administrator"), m_admin, db::odbc::OdbcDataSource::Dialect::AsWritten}, {}, {});
    }

    qint64 backendOf(db::Database &database)
    {
        const Answer pid = run(database, QStringLiteral("select pg_backend_pid() from dual"), {}, true);
        return pid.rows.isEmpty() ? -1 : pid.rows.first().first().toLongLong();
    }

    void terminate(qint64 backend)
    {
        admin().executeNative(QStringLiteral("SELECT pg_terminate_backend(:p)"), {{QStringLiteral("p"), backend}});
    }

    QString counts()
    {
        return firstRow(run(*m_embedded,
            QStringLiteral("select (select count(*) from orvel_ven.romaneio) || '/' || "
                           "(select count(*) from orvel.orvel_session) || '/' || (select count(*) from orvel_fis.empresa) "
                           "from dual"),
            {}, true));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString whyNot;
        const QString server = testcluster::adminConnection(QStringLiteral(PG_TEST_DIR), QStringLiteral(PSQLODBC_DRIVER), whyNot);
        if (server.isEmpty())
            QSKIP(qPrintable(whyNot));
        QVERIFY(m_dir.isValid());
        const QString folder = m_dir.filePath(QStringLiteral("db"));
        m_settings.userName = QStringLiteral("ORVEL");
        m_settings.password = randomSecret(QLatin1Char('P'), 20);
        m_settings.rolePassword = randomSecret(QLatin1Char('R'), 29);
        erp::createDatabase(folder, erp::Seed::Demo, {m_settings.userName, m_settings.password, m_settings.rolePassword, 1000});
        m_shipment = erp::generateShipment(folder, 60, 1);

        m_database = QStringLiteral("r206_test_%1").arg(QCoreApplication::applicationPid());
        m_admin = erp::server::connectionFor(server, m_database, false);
        const QString connection = erp::server::createServerDatabase(erp::server::connectionFor(server, QStringLiteral("postgres"), false),
            m_database, erp::Seed::Demo, {m_settings.userName, m_settings.password, m_settings.rolePassword, 1000}, folder);

        m_settings.serverAlias = QStringLiteral("EMB");
        m_settings.setAliasFolder(QStringLiteral("EMB"), folder);
        m_settings.setOdbcAlias(QStringLiteral("PG"), {connection, Dialect::PostgreSql, {}});
        m_settings.setOdbcAlias(QStringLiteral("PG_DOWN"),
            {QStringLiteral("Driver=" PSQLODBC_DRIVER ";Servername=%1/nowhere;Port=5432;Database=%2")
                    .arg(m_dir.path(), m_database),
                Dialect::PostgreSql, {}});
        m_settingsPath = m_dir.filePath(QStringLiteral("settings.ini"));
        m_settings.save(m_settingsPath);
        qputenv("R206_SETTINGS", m_settingsPath.toLocal8Bit());

        erp::installDevelopmentDatabase();
        m_embedded = connect(QStringLiteral("EMB"));
        m_server = connect(QStringLiteral("PG"));
        QVERIFY(odbcOf(*m_server));

        const Answer departure = run(*m_embedded,
            QStringLiteral("select data from orvel_ven.romaneio where data <> trunc(data) order by sequencial_romaneio"),
            {}, true);
        QVERIFY2(!departure.rows.isEmpty(), qPrintable(departure.error));
        m_departureWithTime = departure.rows.first().first().toDateTime();

        // The hostile statements' target, where an unqualified name is found on this server (its
        // search path ends in public).
        admin().executeNative(QStringLiteral("CREATE TABLE public.alvo (id integer, nome varchar(40)); "
                                             "INSERT INTO public.alvo VALUES (1, 'um'), (2, 'dois'), (3, 'tres'); "
                                             "GRANT ALL ON public.alvo TO orvel_user"));
    }

    void sameAnswersAsTheEmbeddedDatabase_data()
    {
        addStatementColumns();
        addStatementRows(m_shipment, m_departureWithTime);
    }
    void sameAnswersAsTheEmbeddedDatabase()
    {
        QFETCH(QString, sql);
        QFETCH(Bindings, bindings);
        QFETCH(bool, opens);
        const Answer embedded = run(*m_embedded, sql, bindings, opens);
        const Answer server = run(*m_server, sql, bindings, opens);
        // The server words its own errors; Oracle's number is what the plug-in's user is shown.
        compareAnswers(server, embedded, false);
        if (QTest::currentTestFailed())
            return;
        if (QByteArray(QTest::currentDataTag()) == "R206 main query")
            QVERIFY(!embedded.rows.isEmpty());
    }

    // What the translator writes for PostgreSQL, judged by the server's answer.
    void translatedStatementsAnswerAsOracle_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("answer"); // the first row, cells joined by '|'
        QTest::newRow("'' is null") << "select nvl('', 'vazio'), nvl2('', 1, 2) from dual" << "vazio|2";
        QTest::newRow("|| skips nulls") << "select 'a' || null || 'b', null || null from dual" << "ab|<null>";
        QTest::newRow("number as text") << "select 'x' || 1.50 || '/' || 0.5 || '/' || -0.25 from dual" << "x1.5/.5/-.25";
        QTest::newRow("columns' numbers as text")
            << "select 'x' || a || '/' || b || '/' || c || '/' || d || '/' || e from "
               "(select 0.5 a, -0.25 b, 1.50 c, 0 d, -3 e from dual)"
            << "x.5/-.25/1.5/0/-3";
        QTest::newRow("TO_CHAR of numbers") << "select to_char(7, '09'), to_char(1234.5, 'FM9G990D00') from dual"
                                            << " 07|1,234.50";
        QTest::newRow("TO_CHAR of a date")
            << "select to_char(to_date('05/12/2026 14:03:09', 'DD/MM/YYYY HH24:MI:SS'), 'DD/MM/YYYY HH24:MI:SS') from dual"
            << "05/12/2026 14:03:09";
        QTest::newRow("date arithmetic")
            << "select to_date('28/02/2026', 'DD/MM/YYYY') + 1, to_date('01/03/2026', 'DD/MM/YYYY') - "
               "to_date('28/02/2026', 'DD/MM/YYYY'), trunc(to_date('05/12/2026 14:03', 'DD/MM/YYYY HH24:MI')) + 3 from dual"
            << "01/03/2026 00:00:00|1|08/12/2026 00:00:00";
        QTest::newRow("ADD_MONTHS, LAST_DAY, MONTHS_BETWEEN")
            << "select add_months(to_date('31/01/2026', 'DD/MM/YYYY'), 1), last_day(to_date('10/02/2028', 'DD/MM/YYYY')), "
               "months_between(to_date('31/03/2026', 'DD/MM/YYYY'), to_date('28/02/2026', 'DD/MM/YYYY')) from dual"
            << "28/02/2026 00:00:00|29/02/2028 00:00:00|1";
        QTest::newRow("DECODE matches null") << "select decode(null, null, 'nulo', 'outro'), decode(2, 1, 'um', 'outro') from dual"
                                             << "nulo|outro";
        QTest::newRow("DECODE of a date's day as text")
            << "select decode(to_char(to_date('30/12/1899 10:15', 'DD/MM/YYYY HH24:MI'), 'DD/MM/YYYY'), '30/12/1899', 'zero', "
               "'outra'), decode(to_char(to_date('', 'DD/MM/YYYY'), 'DD/MM/YYYY'), '30/12/1899', 'zero', null, 'nula', 'outra'), "
               "decode(to_char(to_date('01/01/2000', 'DD/MM/YYYY'), 'DD/MM/YYYY'), '1/1/2000', 'nunca', '01/01/2000', 'sim'), "
               "decode(to_char(to_date('05/12/2026', 'DD/MM/YYYY'), 'YYYY-MM-DD'), '2026-12-05', 'iso', 'outra') from dual"
            << "zero|nula|sim|iso";
        QTest::newRow("SUBSTR and REPLACE never give empty text")
            << "select substr('abc', 4), replace('ab', 'ab', ''), substr('abcdef', -3, 2) from dual" << "<null>|<null>|de";
        QTest::newRow("GREATEST with a null is null") << "select greatest(1, null), least(3, 2) from dual" << "<null>|2";
        QTest::newRow("whole numbers divided keep the fraction") << "select 7 / 2, mod(7, 2) from dual" << "3.5|1";
        QTest::newRow("text compared with a number")
            << "select count(*) from orvel_ven.romaneio where sequencial_romaneio = '1001'" << "1";
        QTest::newRow("(+) outer join keeps the unmatched")
            << "select count(*) from orvel_ven.romaneio ro, orvel_fin.regiao_venda rv "
               "where rv.sequencial_regiao_venda (+) = ro.sequencial_regiao_venda and rv.nome (+) = 'nenhuma'"
            << QString::number(run(*m_embedded, QStringLiteral("select count(*) from orvel_ven.romaneio"), {}, true)
                                   .rows.value(0)
                                   .value(0)
                                   .toLongLong());
        QTest::newRow("LEFT JOIN keeps the unmatched")
            << "select count(*) from orvel_ven.romaneio ro left join orvel_fin.regiao_venda rv "
               "on rv.sequencial_regiao_venda = ro.sequencial_regiao_venda and rv.nome = 'nenhuma'"
            << QString::number(run(*m_embedded, QStringLiteral("select count(*) from orvel_ven.romaneio"), {}, true)
                                   .rows.value(0)
                                   .value(0)
                                   .toLongLong());
        QTest::newRow("routine of a package") << "select orvel_pcp.pkg_parametros.formata_cod_rastreabilidade(1, 1532, "
                                                 "to_date('05/12/2026', 'DD/MM/YYYY')) from dual"
                                              << "SIF 1532 - 01 - 05/12/2026";
        QTest::newRow("error wording by code")
            << "select orvel.pkg_erro.mensagem_erro('ORA-00001: unique constraint violated') from dual"
            << firstRow(run(*m_embedded,
                   QStringLiteral("select orvel.pkg_erro.mensagem_erro('ORA-00001: unique constraint violated') from dual"),
                   {}, true));
        QTest::newRow("SYSDATE is the server's clock, today")
            << "select trunc(sysdate) - to_date(:hoje, 'DD/MM/YYYY') from dual" << "0";
        QTest::newRow("UPPER of accented text") << "select upper('ação'), lower('ÉRIC') from dual" << "AÇÃO|éric";
    }
    void translatedStatementsAnswerAsOracle()
    {
        QFETCH(QString, sql);
        QFETCH(QString, answer);
        Bindings bindings;
        if (sql.contains(QLatin1String(":hoje")))
            bindings.append({QStringLiteral("hoje"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))});
        QCOMPARE(firstRow(run(*m_server, sql, bindings, true)), answer);
    }

    // The error handler's accounting path: what the routine gathered before failing is written,
    // seen only by its own session, and cleared.
    void accountingInconsistenciesBelongToTheirSession()
    {
        std::unique_ptr<db::Database> other = connect(QStringLiteral("PG"));
        // What earlier statements of this session gathered is cleared first.
        run(*m_server, QStringLiteral("BEGIN ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; END;"), {}, false);
        const Answer raised = run(*m_server,
            QStringLiteral("BEGIN ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.teste_ctb_online('primeira'); END;"), {}, false);
        QVERIFY2(raised.error.contains(QLatin1String("CTB_ONLINE")), qPrintable(raised.error));
        QCOMPARE(raised.code, 20999);
        QCOMPARE(run(*m_server,
                     QStringLiteral("BEGIN  ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"), {}, false)
                     .error,
            QString());
        const QString list = QStringLiteral("select i.*,\n       substr(i.descricao_erro, 1, 250) descricao\n"
                                            "  from orvel_fis.inconsistencia_contabilizacao i\norder by i.data,\n"
                                            "         i.especie\n ");
        const Answer mine = run(*m_server, list, {}, true);
        QCOMPARE(mine.error, QString());
        QCOMPARE(mine.rows.size(), 1);
        QCOMPARE(mine.columns.last(), QStringLiteral("DESCRICAO"));
        QCOMPARE(mine.rows.first().last().toString(), QStringLiteral("primeira"));
        QCOMPARE(run(*other, list, {}, true).rows.size(), 0);
        QCOMPARE(run(*m_server,
                     QStringLiteral("BEGIN  ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
                                    "ORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"),
                     {}, false)
                     .error,
            QString());
        QCOMPARE(run(*m_server, list, {}, true).rows.size(), 0);
    }

    // The server process of the plug-in's session is ended between statements: the next statement
    // fails saying the link is lost, the one after logs in again with the after-connect sequence.
    void serverProcessTerminatedBetweenStatements()
    {
        std::unique_ptr<db::Database> database = connect(QStringLiteral("PG"));
        QCOMPARE(run(*database, QStringLiteral("BEGIN ORVEL.PKG_ORVEL.SET_EMPRESA(3); END;"), {}, false).error, QString());
        terminate(backendOf(*database));
        const Answer failed = run(*database, QStringLiteral("select ORVEL.PKG_ORVEL.Get_Empresa from dual"), {}, true);
        QVERIFY2(failed.error.contains(QLatin1String("the next statement connects again")), qPrintable(failed.error));
        QElapsedTimer clock;
        clock.start();
        const Answer again = run(*database, QStringLiteral("select ORVEL.PKG_ORVEL.Get_Empresa from dual"), {}, true);
        qInfo("from the terminated server process to the next statement answered: %lld ms", clock.elapsed());
        QCOMPARE(again.error, QString());
        QCOMPARE(again.rows, (QList<QVariantList>{{1.0}}));
    }

    void serverProcessTerminatedDuringAQuery()
    {
        std::unique_ptr<db::Database> database = connect(QStringLiteral("PG"));
        const qint64 backend = backendOf(*database);
        std::thread killer([&] {
            QThread::msleep(300);
            terminate(backend);
        });
        const Answer failed = run(*database, QStringLiteral("select pg_sleep(10) from dual"), {}, true);
        killer.join();
        QVERIFY2(!failed.error.isEmpty(), "the query outlived its server process");
        const Answer again = run(*database, QStringLiteral("select count(*) from orvel_fis.empresa"), {}, true);
        if (!again.error.isEmpty()) // the loss was noticed by this statement
            QCOMPARE(run(*database, QStringLiteral("select count(*) from orvel_fis.empresa"), {}, true).error, QString());
    }

    void statementTimeout()
    {
        std::unique_ptr<db::Database> database = connect(QStringLiteral("PG"));
        odbcOf(*database)->executeNative(QStringLiteral("SET statement_timeout = 200"));
        const Answer cancelled = run(*database, QStringLiteral("select pg_sleep(5) from dual"), {}, true);
        QCOMPARE(cancelled.code, 1013);
        QCOMPARE(run(*database, QStringLiteral("select 1 from dual"), {}, true).error, QString());
    }

    void refusedLogins_data()
    {
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("password"); // empty: the right one
        QTest::addColumn<bool>("revokeGrant");
        QTest::addColumn<int>("code");
        QTest::newRow("wrong password") << "PG" << "Errada123" << false << 1017;
        QTest::newRow("role not granted") << "PG" << "" << true << 1924;
        QTest::newRow("server not running") << "PG_DOWN" << "" << false << 12541;
    }
    void refusedLogins()
    {
        QFETCH(QString, alias);
        QFETCH(QString, password);
        QFETCH(bool, revokeGrant);
        QFETCH(int, code);
        if (revokeGrant)
            admin().executeNative(QStringLiteral("REVOKE orvel_user FROM \"ORVEL\""));
        int raised = 0;
        QString message;
        try {
            connect(alias, password);
        } catch (const db::DatabaseError &error) {
            raised = error.oracleCode();
            message = error.message();
        }
        if (revokeGrant)
            admin().executeNative(QStringLiteral("GRANT orvel_user TO \"ORVEL\""));
        QVERIFY2(raised == code, qPrintable(message));
        QVERIFY(!message.contains(m_settings.password));
        QVERIFY(!message.contains(m_settings.rolePassword));
    }

    // Twenty sessions at once, each writing its session rows, gathering its inconsistencies and
    // running the report: all succeed, and each sees only its own rows.
    void twentyConcurrentSessions()
    {
        constexpr int sessions = 20;
        std::atomic<int> succeeded{0};
        std::vector<QString> problems(sessions);
        const db::odbc::OdbcDataSource source{QStringLiteral("PG"), m_settings.odbcAlias(QStringLiteral("PG"))->connection,
            db::odbc::OdbcDataSource::Dialect::PostgreSql};
        std::vector<std::thread> threads;
        for (int s = 0; s < sessions; ++s) {
            threads.emplace_back([&, s] {
                try {
                    db::odbc::OdbcConnection connection(source, m_settings.userName, m_settings.password);
                    connection.execute(QStringLiteral("SET ROLE ORVEL_USER IDENTIFIED BY ") + m_settings.rolePassword, {});
                    connection.execute(QStringLiteral("BEGIN ORVEL.SET_NLS_PARAMETERS; END;"), {});
                    const QString mine = QStringLiteral("*BDE*SESSAO %1").arg(s);
                    connection.execute(QStringLiteral("insert into orvel.orvel_session (name, c_value, n_value) "
                                                      "values (:n, :v, :k)"),
                        {{QStringLiteral("n"), mine}, {QStringLiteral("v"), QString::number(s)}, {QStringLiteral("k"), s}});
                    connection.execute(QStringLiteral("BEGIN ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.adiciona_inconsistencia("
                                                      "1, NULL, :k, 'teste', 'doc', :d); "
                                                      "ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"),
                        {{QStringLiteral("k"), s}, {QStringLiteral("d"), mine}});
                    const db::ResultSet report = connection.execute(r206::relatorioEmbarqueSql().join(QLatin1Char('\n')),
                        {{QStringLiteral("CODIGO_EMPRESA"), 1.0}, {QStringLiteral("SEQUENCIAL_ROMANEIO"), double(m_shipment.shipment)}});
                    const db::ResultSet rows = connection.execute(
                        QStringLiteral("select descricao_erro from orvel_fis.inconsistencia_contabilizacao"), {});
                    connection.execute(QStringLiteral("delete orvel.orvel_session where name = :n"), {{QStringLiteral("n"), mine}});
                    if (report.rows.empty())
                        problems[size_t(s)] = QStringLiteral("no report rows");
                    else if (rows.rows.size() != 1 || rows.rows.front().front().toString() != mine)
                        problems[size_t(s)] = QStringLiteral("saw %1 inconsistencies").arg(rows.rows.size());
                    else
                        ++succeeded;
                } catch (const db::DatabaseError &error) {
                    problems[size_t(s)] = error.message();
                }
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        for (int s = 0; s < sessions; ++s)
            QVERIFY2(problems[size_t(s)].isEmpty(), qPrintable(QStringLiteral("session %1: %2").arg(s).arg(problems[size_t(s)])));
        QCOMPARE(succeeded.load(), sessions);
    }

    // Hostile search texts and parameter values reach the server as data: no row changes.
    void hostileInputStaysInert_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quote and second statement") << "x'; delete from orvel.orvel_session; --";
        QTest::newRow("always true") << "' or '1'='1";
        QTest::newRow("dollar quote") << "$$; drop table orvel_fis.empresa; $$";
        QTest::newRow("backslashes and wildcards") << "\\'%_\\\\";
        QTest::newRow("comment opener") << "/* x";
        QTest::newRow("semicolon and line break") << "a;\ndelete orvel_fis.empresa";
        QTest::newRow("question mark, a placeholder to ODBC") << "? ?";
    }
    void hostileInputStaysInert()
    {
        QFETCH(QString, text);
        const QString before = counts();
        QStringList search = search::wrappedStatement(
            QStringLiteral("SELECT ro.sequencial_romaneio ROMANEIO, ro.placa_veiculo PLACA FROM orvel_ven.romaneio ro"),
            QStringLiteral("ROMANEIO"));
        search::setSearchCondition(search, search::columnExpression(search::CaseMode::Upper, QStringLiteral("PLACA"))
                + QLatin1Char(' ') + search::predicado(QStringLiteral("Contendo"), text));
        const Answer searched = run(*m_server, search.join(QLatin1Char('\n')), {}, true);
        QCOMPARE(searched.error, QString());
        const Answer bound = run(*m_server,
            QStringLiteral("select count(*) from orvel_fis.empresa where razao_social = :t or :t is null"),
            {{QStringLiteral("t"), text}}, true);
        QCOMPARE(bound.error, QString());
        const Answer wording = run(*m_server, QStringLiteral("select orvel.pkg_erro.mensagem_erro(:1) mensagem from dual"),
            {{QStringLiteral("1"), text}}, true);
        QCOMPARE(firstRow(wording), text);
        QCOMPARE(counts(), before);
        QCOMPARE(firstRow(run(*m_server, QStringLiteral("select count(*) from orvel_fis.empresa"), {}, true)),
            firstRow(run(*m_embedded, QStringLiteral("select count(*) from orvel_fis.empresa"), {}, true)));
    }

    // The statements built to smuggle SQL out of a literal, a comment or a quoted name, now through
    // the PostgreSQL writer to the server (which reads dollar quotes, backslashes and casts of its
    // own): each is refused or read as data, and the table keeps its rows.
    void hostileStatementsChangeNothing_data() { addHostileStatementRows(HostileTarget::PostgreSql); }
    void hostileStatementsChangeNothing()
    {
        QFETCH(QString, sql);
        QFETCH(QString, outcome);
        db::odbc::OdbcConnection administrator = admin();
        const QString table = QStringLiteral("select string_agg(id || '=' || nome, ';' order by id) from public.alvo");
        const auto rows = [&] { return administrator.executeNative(table).rows.at(0).at(0).toString(); };
        const QString before = rows();
        const Answer answer = run(*m_server, sql, {}, !sql.startsWith(QLatin1String("delete")));
        const QString message = answer.error.isEmpty() ? QStringLiteral("<no error>") : answer.error;
        QCOMPARE(rows(), before);
        QVERIFY2(message.startsWith(outcome), qPrintable(message));
        QVERIFY(administrator.executeNative(QStringLiteral("SELECT to_regclass('public.outra') IS NULL")).rows.at(0).at(0).toBool());
    }

    // The host's session handed to the plug-in (an adopted handle) loses its server process: the
    // plug-in does not log in behind the host's back, it says the host must connect again.
    void adoptedHostConnectionTerminated()
    {
        std::unique_ptr<db::Database> host = connect(QStringLiteral("PG"));
        db::Database plugIn;
        plugIn.setHandle(host->handle());
        QCOMPARE(plugIn.state(), db::Database::State::AdoptedHandle);
        QCOMPARE(firstRow(run(plugIn, QStringLiteral("select ORVEL.PKG_ORVEL.Get_Empresa from dual"), {}, true)), "1");
        terminate(backendOf(plugIn));
        QVERIFY(!run(plugIn, QStringLiteral("select 1 from dual"), {}, true).error.isEmpty());
        const Answer told = run(plugIn, QStringLiteral("select 1 from dual"), {}, true);
        QVERIFY2(told.error.contains(QLatin1String("its owner must connect again")), qPrintable(told.error));
        QCOMPARE(plugIn.state(), db::Database::State::AdoptedHandle);
    }

    // The whole server goes down and comes back (last: every session is lost). While it is down a
    // statement says the server is not there; once it is back the plug-in's connection logs in
    // again by itself, after-connect sequence included, and nothing was half-written.
    void serverRestarted()
    {
        std::unique_ptr<db::Database> database = connect(QStringLiteral("PG"));
        QCOMPARE(run(*database, QStringLiteral("BEGIN ORVEL.PKG_ORVEL.SET_EMPRESA(3); END;"), {}, false).error, QString());
        const QString before = firstRow(run(*m_server, QStringLiteral("select count(*) from orvel.orvel_session"), {}, true));
        const auto cluster = [](const QString &action) {
            QProcess script;
            script.start(QStringLiteral(PG_CLUSTER_SCRIPT), {action, QStringLiteral(PG_TEST_DIR)});
            return script.waitForFinished(60000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
        };
        QVERIFY(cluster(QStringLiteral("stop")));
        const Answer lost = run(*database, QStringLiteral("select ORVEL.PKG_ORVEL.Get_Empresa from dual"), {}, true);
        QVERIFY2(lost.error.contains(QLatin1String("the next statement connects again")), qPrintable(lost.error));
        const Answer down = run(*database, QStringLiteral("select 1 from dual"), {}, true);
        QCOMPARE(down.code, 12541);
        QVERIFY(cluster(QStringLiteral("start")));
        const Answer again = run(*database, QStringLiteral("select ORVEL.PKG_ORVEL.Get_Empresa from dual"), {}, true);
        QCOMPARE(again.error, QString());
        QCOMPARE(again.rows, (QList<QVariantList>{{1.0}})); // DEFAULT COMPANY of a fresh login
        // The suite's own connection was lost too: it says so once, then works again.
        run(*m_server, QStringLiteral("select 1 from dual"), {}, true);
        QCOMPARE(firstRow(run(*m_server, QStringLiteral("select count(*) from orvel.orvel_session"), {}, true)), before);
    }

    void cleanupTestCase()
    {
        m_server.reset();
        m_embedded.reset();
        if (!m_database.isEmpty() && !m_admin.isEmpty())
            testcluster::dropDatabase(m_admin, m_database);
    }
};

QTEST_MAIN(TestServerDatabase)
#include "tst_server_database.moc"
