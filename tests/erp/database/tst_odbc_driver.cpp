// The ODBC driver for real, through unixODBC and Debian's SQLite ODBC driver over a development
// database's files, against the embedded driver on the same files: same statements, same answers.
#include "BothDrivers.h"
#include "erp/database/DevDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/LongWork.h"
#include "platform/db/Query.h"
#include "platform/db/odbc/OdbcConnection.h"
#include "platform/db/odbc/OdbcDiagnostics.h"
#include "platform/settings/InstallationSettings.h"
#include "reports/r206/R206Queries.h"
#include "search/SearchStatement.h"
#include "session/Lookups.h"
#include "session/OwnConnection.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <sql.h>
#include <sqlext.h>
#ifdef R206_SANITIZED
#include <dlfcn.h>
#endif

namespace {

using namespace bothdrivers;

QString randomPassword()
{
    return QStringLiteral("P") + QUuid::createUuid().toString(QUuid::Id128).left(19);
}

db::odbc::OdbcConnection *odbcOf(db::Database &database)
{
    return dynamic_cast<db::odbc::OdbcConnection *>(&database.connection());
}

} // namespace

class TestOdbcDriver : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_folder;
    QString m_settingsPath;
    settings::InstallationSettings m_settings;
    erp::ShipmentRef m_shipment;
    QDateTime m_departureWithTime;
    std::unique_ptr<db::Database> m_embedded;
    std::unique_ptr<db::Database> m_odbc;

    std::unique_ptr<db::Database> connect(const QString &alias, const QString &password = {}, const QString &name = {})
    {
        auto database = std::make_unique<db::Database>();
        database->setDatabaseName(name);
        session::configureOwnConnection(*database,
            session::OwnLogin{alias, m_settings.userName, password.isEmpty() ? m_settings.password : password,
                m_settings.rolePassword, QStringLiteral("1")});
        database->open();
        return database;
    }

    // A data source that is no ERP database: its login alone, no after-connect sequence.
    std::unique_ptr<db::Database> connectRaw(const QString &alias)
    {
        auto database = std::make_unique<db::Database>();
        database->setParams(db::ParamList({QStringLiteral("SERVER NAME=") + alias,
            QStringLiteral("USER NAME=") + m_settings.userName, QStringLiteral("PASSWORD=") + m_settings.password}));
        database->open();
        return database;
    }

    void saveSettings() { m_settings.save(m_settingsPath); }

private Q_SLOTS:
    void initTestCase()
    {
#ifdef R206_SANITIZED
        // The SQLite ODBC driver loads unixODBC's installer library and unloads it again; what that
        // library keeps in its globals then looks leaked to LeakSanitizer, with no module to name.
        // Holding a reference keeps it loaded and its memory reachable.
        dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_GLOBAL);
#endif
        if (!QFileInfo::exists(QStringLiteral(SQLITE_ODBC_DRIVER)))
            QSKIP("Debian's SQLite ODBC driver (package libsqliteodbc) is not installed: scripts/setup installs it");
        QVERIFY(m_dir.isValid());
        m_folder = m_dir.filePath(QStringLiteral("db"));
        m_settings.serverAlias = QStringLiteral("EMB");
        m_settings.userName = QStringLiteral("ORVEL");
        m_settings.password = randomPassword();
        m_settings.rolePassword = QStringLiteral("R") + QUuid::createUuid().toString(QUuid::Id128).left(28).toUpper();
        erp::createDatabase(m_folder, erp::Seed::Demo,
            {m_settings.userName, m_settings.password, m_settings.rolePassword, 1000});
        m_shipment = erp::generateShipment(m_folder, 60, 1);

        m_settings.setAliasFolder(QStringLiteral("EMB"), m_folder);
        m_settings.setOdbcAlias(QStringLiteral("ODBC_DEV"), {QStringLiteral("DSN=R206_TEST"), settings::InstallationSettings::OdbcAlias::Dialect::Sqlite, m_folder});
        // The Oracle way: statements as written, no login of ours; here SQLite's own file.
        m_settings.setOdbcAlias(QStringLiteral("RAW_SQLITE"), {QStringLiteral("DSN=R206_RAW"), settings::InstallationSettings::OdbcAlias::Dialect::AsWritten, {}});
        m_settingsPath = m_dir.filePath(QStringLiteral("settings.ini"));
        saveSettings();
        qputenv("R206_SETTINGS", m_settingsPath.toLocal8Bit());

        // Our own driver manager configuration, never the system's.
        QFile odbcinst(m_dir.filePath(QStringLiteral("odbcinst.ini")));
        QVERIFY(odbcinst.open(QIODevice::WriteOnly));
        odbcinst.write("[SQLite3]\nDriver=" SQLITE_ODBC_DRIVER "\n");
        odbcinst.close();
        QFile odbc(m_dir.filePath(QStringLiteral("odbc.ini")));
        QVERIFY(odbc.open(QIODevice::WriteOnly));
        odbc.write(QStringLiteral("[R206_TEST]\nDriver=SQLite3\nDatabase=%1/main.sqlite\nLoadExt=%2\nTimeout=5000\n\n"
                                  "[R206_RAW]\nDriver=SQLite3\nDatabase=%1/orvel_fis.db\nTimeout=5000\n")
                       .arg(m_folder, QStringLiteral(SQLITE_EXTENSION))
                       .toUtf8());
        odbc.close();
        qputenv("ODBCSYSINI", m_dir.path().toLocal8Bit());
        qputenv("ODBCINI", odbc.fileName().toLocal8Bit());

        erp::installDevelopmentDatabase();
        m_embedded = connect(QStringLiteral("EMB"));
        m_odbc = connect(QStringLiteral("ODBC_DEV"));
        QVERIFY(odbcOf(*m_odbc));
        QVERIFY(!odbcOf(*m_embedded));

        Answer departure = run(*m_embedded,
            QStringLiteral("select data from orvel_ven.romaneio where data <> trunc(data) order by sequencial_romaneio"),
            {}, true);
        QVERIFY2(!departure.rows.isEmpty(), qPrintable(departure.error));
        m_departureWithTime = departure.rows.first().first().toDateTime();
    }

    void sameAnswersThroughBothDrivers_data()
    {
        addStatementColumns();
        addStatementRows(m_shipment, m_departureWithTime);
    }
    void sameAnswersThroughBothDrivers()
    {
        QFETCH(QString, sql);
        QFETCH(Bindings, bindings);
        QFETCH(bool, opens);
        const Answer embedded = run(*m_embedded, sql, bindings, opens);
        const Answer odbc = run(*m_odbc, sql, bindings, opens);
        compareAnswers(odbc, embedded, true);
        if (QTest::currentTestFailed())
            return;
        if (QByteArray(QTest::currentDataTag()) == "R206 main query")
            QVERIFY(!embedded.rows.isEmpty());
        if (QByteArray(QTest::currentDataTag()).startsWith("error"))
            QVERIFY(embedded.code > 0);
    }

    void plugInLookupsOnEitherDriver()
    {
        QList<QVariantList> results;
        for (const QString &alias : {QStringLiteral("EMB"), QStringLiteral("ODBC_DEV")}) {
            std::unique_ptr<db::Database> database = connect(alias, {}, QStringLiteral("Data_Base"));
            const QVariant region
                = session::GetValorCampo(QStringLiteral("orvel_ven.romaneio ro, orvel_fin.regiao_venda rv"),
                    QStringLiteral("rv.nome"), QStringLiteral("ro.sequencial_romaneio"),
                    QStringLiteral("rv.sequencial_regiao_venda = ro.sequencial_regiao_venda"), m_shipment.shipment);
            results << QVariantList{session::GetNomeEmpresa(1), region, session::GetEmpresaPadrao()};
        }
        QCOMPARE(results[1], results[0]);
        QVERIFY(!results[0][0].toString().isEmpty());
        QCOMPARE(results[0][2].toInt(), 1);
    }

    // A data source without translation gets the text as written, and its errors keep the
    // driver's own code: SQLite's here, Oracle's number when the text carries one.
    void passThroughKeepsNativeCodes()
    {
        std::unique_ptr<db::Database> raw = connectRaw(QStringLiteral("RAW_SQLITE"));
        QCOMPARE(odbcOf(*raw)->translatesDialect(), false);

        Answer missing = run(*raw, QStringLiteral("select * from nada"), {}, true);
        QVERIFY2(missing.error.contains(QLatin1String("no such table: nada")), qPrintable(missing.error));
        QCOMPARE(missing.code, 0);
        try {
            odbcOf(*raw)->execute(QStringLiteral("select * from nada"), {});
            QFAIL("no error");
        } catch (const db::DatabaseError &error) {
            QCOMPARE(error.nativeCode(), 1); // SQLITE_ERROR
            QVERIFY(!error.sqlState().isEmpty());
        }
        // Oracle's dialect is not translated here.
        QVERIFY(!run(*raw, QStringLiteral("select sysdate from dual"), {}, true).error.isEmpty());
        Answer native = run(*raw, QStringLiteral("select codigo_empresa from empresa where codigo_empresa in (:c, :c)"),
            {{QStringLiteral("c"), qint64(1)}}, true);
        QCOMPARE(native.error, QString());
        QCOMPARE(native.rows, (QList<QVariantList>{{qint64(1)}}));

        QCOMPARE(run(*raw, QStringLiteral("create temp table ora (x)"), {}, false).error, QString());
        QCOMPARE(run(*raw,
                     QStringLiteral("create temp trigger ora_raise before insert on ora begin "
                                    "select raise(abort, 'ORA-01476: divisor is equal to zero'); end"),
                     {}, false)
                     .error,
            QString());
        const Answer oracle = run(*raw, QStringLiteral("insert into ora values (1)"), {}, false);
        QCOMPARE(oracle.code, 1476);
        QCOMPARE(oracle.error, QStringLiteral("ORA-01476: divisor is equal to zero"));
    }

    void transactions()
    {
        std::unique_ptr<db::Database> raw = connectRaw(QStringLiteral("RAW_SQLITE"));
        db::odbc::OdbcConnection *connection = odbcOf(*raw);
        connection->executeNative(QStringLiteral("create temp table moves (x)"));
        const auto count = [&] {
            return connection->executeNative(QStringLiteral("select count(*) from moves")).rows.at(0).at(0).toLongLong();
        };
        connection->startTransaction();
        connection->executeNative(QStringLiteral("insert into moves values (:x)"), {{QStringLiteral("x"), 1}});
        QCOMPARE(count(), 1);
        connection->rollback();
        QCOMPARE(count(), 0);
        connection->startTransaction();
        connection->executeNative(QStringLiteral("insert into moves values (:x)"), {{QStringLiteral("x"), 2}});
        connection->commit();
        QCOMPARE(count(), 1);
        QVERIFY(!connection->inTransaction());
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, connection->commit());
    }

    // Watched, a statement's rows are fetched with the watcher asked between them: a stop cancels the
    // statement in the driver (SQLCancel) with the cancel error, and the connection goes on working.
    void watchedStatementStops_data()
    {
        QTest::addColumn<int>("stopAfter");
        QTest::newRow("never") << 0;
        QTest::newRow("first question") << 1;
        QTest::newRow("fifth question") << 5;
    }
    void watchedStatementStops()
    {
        QFETCH(int, stopAfter);
        struct Watcher : db::WorkWatcher
        {
            int stopAfter = 0;
            int asked = 0;
            bool keepGoing(const char *, qint64, qint64) override { return ++asked != stopAfter; }
        } watcher;
        watcher.stopAfter = stopAfter;
        std::unique_ptr<db::Database> raw = connectRaw(QStringLiteral("RAW_SQLITE"));
        db::odbc::OdbcConnection *connection = odbcOf(*raw);
        const QString rows = QStringLiteral(
            "with recursive c(x) as (select 1 union all select x + 1 from c where x < 20000) select x from c");
        {
            const db::WatchedWork watched(&watcher);
            try {
                QCOMPARE(qsizetype(connection->executeNative(rows).rows.size()), 20000);
                QCOMPARE(stopAfter, 0);
                QVERIFY(watcher.asked >= 20000 / 256);
            } catch (const db::DatabaseError &error) {
                QVERIFY2(db::isCancel(error), qPrintable(error.message()));
                QCOMPARE(watcher.asked, stopAfter);
            }
        }
        QCOMPARE(connection->executeNative(QStringLiteral("select 7")).rows.at(0).at(0).toLongLong(), 7);
    }

    // The link goes away behind the driver's back (as a dropped network does): the statement fails
    // saying so, and the component's next statement logs in again, after-connect sequence included.
    void droppedConnection()
    {
        std::unique_ptr<db::Database> database = connect(QStringLiteral("ODBC_DEV"));
        db::odbc::OdbcConnection *connection = odbcOf(*database);
        run(*database, QStringLiteral("BEGIN ORVEL.PKG_ORVEL.SET_EMPRESA(3); END;"), {}, false);
        QVERIFY(SQL_SUCCEEDED(SQLDisconnect(static_cast<SQLHDBC>(connection->nativeHandle()))));

        const Answer failed = run(*database, QStringLiteral("select ORVEL.PKG_ORVEL.Get_Empresa from dual"), {}, true);
        QVERIFY2(failed.error.contains(QLatin1String("is lost; the next statement connects again")),
            qPrintable(failed.error));
        QVERIFY(database->connected());

        const Answer again = run(*database, QStringLiteral("select ORVEL.PKG_ORVEL.Get_Empresa from dual"), {}, true);
        QCOMPARE(again.error, QString());
        QCOMPARE(again.rows, (QList<QVariantList>{{1.0}})); // DEFAULT COMPANY of a fresh login
        QVERIFY(odbcOf(*database) != nullptr && !odbcOf(*database)->lost());
    }

    // The host's ODBC session handed over: the plug-in's component adopts it and works on it; once
    // the host's link is lost, the plug-in is told so instead of using a dead connection.
    void adoptedHandleOfEitherDriver_data()
    {
        QTest::addColumn<QString>("alias");
        QTest::newRow("embedded") << "EMB";
        QTest::newRow("ODBC") << "ODBC_DEV";
    }
    void adoptedHandleOfEitherDriver()
    {
        QFETCH(QString, alias);
        std::unique_ptr<db::Database> host = connect(alias);
        db::Database plugIn;
        plugIn.setHandle(host->handle());
        QCOMPARE(plugIn.state(), db::Database::State::AdoptedHandle);
        const Answer company = run(plugIn, QStringLiteral("select ORVEL.PKG_ORVEL.Get_Empresa EMPRESA from dual"), {}, true);
        QCOMPARE(company.error, QString());
        QCOMPARE(company.rows, (QList<QVariantList>{{1.0}}));
        if (auto *connection = odbcOf(*host)) {
            SQLDisconnect(static_cast<SQLHDBC>(connection->nativeHandle()));
            QVERIFY(!run(plugIn, QStringLiteral("select 1 from dual"), {}, true).error.isEmpty());
            const Answer told = run(plugIn, QStringLiteral("select 1 from dual"), {}, true);
            QVERIFY2(told.error.contains(QLatin1String("adopted database handle was lost")), qPrintable(told.error));
        }
    }

    void noPasswordInAnyErrorText_data()
    {
        QTest::addColumn<QString>("connection"); // %1: the secret
        QTest::addColumn<bool>("translate");
        QTest::addColumn<bool>("secretLogsIn"); // the secret is the login's password, else only in the string
        QTest::newRow("wrong password") << "DSN=R206_TEST" << true << true;
        QTest::newRow("unknown data source, password in the string") << "DSN=R206_NOWHERE;PWD={%1}" << false << false;
        QTest::newRow("driver path echoed") << "DRIVER=/nonexistent/%1/odbc.so" << false << true;
        QTest::newRow("database path echoed") << "DRIVER=SQLite3;Database=/nonexistent/%1/x.db;NoCreat=1" << false
                                              << true;
    }
    void noPasswordInAnyErrorText()
    {
        QFETCH(QString, connection);
        QFETCH(bool, translate);
        QFETCH(bool, secretLogsIn);
        const QString secret = randomPassword();
        if (connection.contains(QLatin1String("%1")))
            connection = connection.arg(secret);
        m_settings.setOdbcAlias(QStringLiteral("SECRET_TEST"), {connection, translate ? settings::InstallationSettings::OdbcAlias::Dialect::Sqlite : settings::InstallationSettings::OdbcAlias::Dialect::AsWritten, m_folder});
        saveSettings();
        QString message;
        try {
            connect(QStringLiteral("SECRET_TEST"), secretLogsIn ? secret : m_settings.password);
        } catch (const db::DatabaseError &error) {
            message = error.message() + QLatin1Char('|') + QString::fromUtf8(error.what());
        }
        QVERIFY2(!message.isEmpty(), "the login did not fail");
        QVERIFY2(!message.contains(secret), qPrintable(message));
        if (!translate)
            QVERIFY2(message.contains(QLatin1String("SECRET_TEST")), qPrintable(message)); // says which alias
        else
            QVERIFY2(message.startsWith(QLatin1String("ORA-01017")), qPrintable(message));
    }

    void masksEverySecret()
    {
        QCOMPARE(db::odbc::masked(QStringLiteral("open /x/abc123/y and abc123"), {QStringLiteral("abc123")}),
            QStringLiteral("open /x/***/y and ***"));
    }

    // The same extension serves the sqlite3 tool: the dialect's built-ins and the ERP's routines.
    void extensionLoadsInTheSqliteTool()
    {
#ifdef R206_SANITIZED
        QSKIP("the sqlite3 tool cannot load a library built with the sanitizers: their runtime must load first");
#endif
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"),
            {QStringLiteral(":memory:"), QStringLiteral(".load " SQLITE_EXTENSION),
                QStringLiteral("select ora_upper('ção'), \"sys.r206_logon\"('ORVEL', '', 0);")});
        if (!sqlite.waitForStarted())
            QSKIP("the sqlite3 tool is not installed");
        QVERIFY(sqlite.waitForFinished());
        QCOMPARE(QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed(), QStringLiteral("ÇÃO|1"));
    }

    // The demo host on an ODBC alias: its session through ODBC, the plug-in adopting it, DBSync
    // reading and deleting the host's rows through it.
    void demoHostOnAnOdbcAlias()
    {
        QProcess host;
        QTemporaryDir cwd;
        host.setWorkingDirectory(cwd.path());
#ifdef R206_SANITIZED
        // The same unloaded installer library as above, in the host's process (see initTestCase).
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        host.setProcessEnvironment(environment);
#endif
        host.start(QStringLiteral(ERP_HOST_EXECUTABLE),
            {QStringLiteral("--smoke"), QStringLiteral("--db"), QStringLiteral("ODBC_DEV"), QStringLiteral("--language"),
                QStringLiteral("3")});
        QVERIFY(host.waitForFinished(60000));
        const QString out = QString::fromUtf8(host.readAllStandardOutput());
        QVERIFY2(host.exitCode() == 0, qPrintable(QString::fromUtf8(host.readAllStandardError())));
        QVERIFY2(out.contains(QLatin1String("parameter: DEFAULT COMPANY")), qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("language: 3")), qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("bde rows left: no")), qPrintable(out));
        QVERIFY(!out.contains(m_settings.password));
    }

    void cleanupTestCase()
    {
        m_odbc.reset();
        m_embedded.reset();
    }
};

QTEST_GUILESS_MAIN(TestOdbcDriver)
#include "tst_odbc_driver.moc"
