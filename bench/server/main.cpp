// A real server's cost: the R206 main query on a big shipment through our ODBC driver on PostgreSQL
// (orafce, the statement translated) against psql running the same query written by hand for
// PostgreSQL on the same server; and the time from a terminated server process to the next
// statement answered.
//
//   bench-server [--boxes N] [--runs N] [--cluster DIR] [--keep]
//
// Starts (or reuses) a private cluster in DIR (default /tmp/r206-pg-bench) with scripts/pg-cluster,
// makes a database of its own there and drops it at the end (--keep leaves it, to study its plans);
// its own installation settings in a temporary folder (R206_SETTINGS): nothing of the user's is
// touched.
#include "../main_query/OurLayer.h"

#include "bench/common/Stats.h"
#include "erp/database/DevDatabase.h"
#include "erp/database/server/ServerDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/odbc/OdbcConnection.h"
#include "platform/settings/InstallationSettings.h"
#include "session/OwnConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

struct Options
{
    int boxes = 50000;
    int runs = 7;
    QString cluster = QStringLiteral("/tmp/r206-pg-bench");
    bool keep = false;
};

bool parse(const QStringList &args, Options &options)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--boxes") && hasValue)
            options.boxes = args.at(++i).toInt();
        else if (arg == QLatin1String("--runs") && hasValue)
            options.runs = args.at(++i).toInt();
        else if (arg == QLatin1String("--cluster") && hasValue)
            options.cluster = args.at(++i);
        else if (arg == QLatin1String("--keep"))
            options.keep = true;
        else
            return false;
    }
    return options.boxes >= 1 && options.runs >= 2;
}

void printRuns(const char *label, const std::vector<double> &values)
{
    std::printf("%s", label);
    for (const double value : values)
        std::printf(" %.1f", value);
    std::printf(" ms\n");
}

// psql running the hand-written query in one session, a run at a time, so that its runs alternate
// with ours and both meet the same load; the server's time of each as psql reports it (\timing).
class PsqlSession
{
public:
    PsqlSession(const Options &options, const QString &database, qint64 company, qint64 shipment)
    {
        QFile file(QStringLiteral(HAND_WRITTEN_QUERY));
        if (!file.open(QIODevice::ReadOnly))
            throw db::DatabaseError(QStringLiteral("cannot read %1").arg(file.fileName()));
        m_query = QString::fromUtf8(file.readAll()).trimmed();
        m_psql.start(QStringLiteral("psql"),
            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-At"), QStringLiteral("-v"),
                QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), options.cluster, QStringLiteral("-U"),
                QStringLiteral("postgres"), QStringLiteral("-d"), database});
        if (!m_psql.waitForStarted())
            throw db::DatabaseError(QStringLiteral("psql does not start"));
        send(QStringLiteral("\\set empresa %1\n\\set romaneio %2\n").arg(company).arg(shipment));
    }
    ~PsqlSession()
    {
        m_psql.closeWriteChannel();
        m_psql.waitForFinished();
    }

    double run()
    {
        send(QStringLiteral("\\o /dev/null\n\\timing on\n") + m_query + QStringLiteral("\n\\timing off\n\\o\n"));
        static const QRegularExpression time(QStringLiteral("^Time: ([0-9.]+) ms"));
        return time.match(line()).captured(1).toDouble();
    }

    int rows()
    {
        send(QStringLiteral("SELECT count(*) FROM (") + m_query.chopped(1) + QStringLiteral(") counted;\n"));
        return line().toInt();
    }

private:
    void send(const QString &text) { m_psql.write(text.toUtf8()); }

    // The next line psql prints; a failed statement ends psql (ON_ERROR_STOP).
    QString line()
    {
        while (!m_psql.canReadLine()) {
            if (m_psql.state() == QProcess::NotRunning || !m_psql.waitForReadyRead(120000))
                throw db::DatabaseError(
                    QStringLiteral("psql: %1").arg(QString::fromUtf8(m_psql.readAllStandardError())));
        }
        return QString::fromUtf8(m_psql.readLine()).trimmed();
    }

    QString m_query;
    QProcess m_psql;
};

// The cluster's administrator on `database`, statements as written.
db::odbc::OdbcConnection administrator(const QString &server, const QString &database)
{
    return db::odbc::OdbcConnection({QStringLiteral("administrator"), erp::server::connectionFor(server, database, false),
                                        db::odbc::OdbcDataSource::Dialect::AsWritten},
        {}, {});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    Options options;
    if (!parse(application.arguments(), options)) {
        std::fprintf(stderr, "usage: bench-server [--boxes N] [--runs N (at least 2)] [--cluster DIR] [--keep]\n");
        return 2;
    }
    if (QProcess::execute(QStringLiteral(PG_CLUSTER_SCRIPT), {QStringLiteral("start"), options.cluster}) != 0) {
        std::fprintf(stderr, "bench-server: the cluster in %s does not start\n", qPrintable(options.cluster));
        return 1;
    }
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    const QString settingsPath = root.filePath(QStringLiteral("settings.ini"));
    qputenv("R206_SETTINGS", settingsPath.toUtf8());
    const QString folder = root.filePath(QStringLiteral("db"));
    const QString database = QStringLiteral("r206_bench_%1").arg(QCoreApplication::applicationPid());
    const QString server = QStringLiteral("Driver=" PSQLODBC_DRIVER ";Servername=%1;Port=5432;UID=postgres").arg(options.cluster);
    int status = 1;
    try {
        settings::InstallationSettings installation;
        installation.userName = QStringLiteral("ORVEL");
        installation.password = QStringLiteral("P") + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("xq7Wz");
        installation.rolePassword = QStringLiteral("R") + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("K9TZQ");
        QElapsedTimer timer;
        timer.start();
        erp::createDatabase(folder, erp::Seed::None, {installation.userName, installation.password, installation.rolePassword, 1000});
        const erp::ShipmentRef shipment = erp::generateShipment(folder, options.boxes);
        const QString connection = erp::server::createServerDatabase(erp::server::connectionFor(server, QStringLiteral("postgres"), false),
            database, erp::Seed::None, {installation.userName, installation.password, installation.rolePassword, 1000}, folder);
        std::printf("database: %d boxes generated and copied to the server in %.0f ms (company %d, shipment %lld)\n",
            options.boxes, double(timer.nsecsElapsed()) / 1e6, shipment.company, shipment.shipment);
        {
            // Rows just written are settled first (hint bits, visibility map, statistics), as a
            // server's rows are by the time anyone prints them; else whichever side runs first pays.
            db::odbc::OdbcConnection admin = administrator(server, database);
            admin.executeNative(QStringLiteral("VACUUM (ANALYZE)"));
        }
        installation.setOdbcAlias(QStringLiteral("BENCH_PG"),
            {connection, settings::InstallationSettings::OdbcAlias::Dialect::PostgreSql, {}});
        installation.serverAlias = QStringLiteral("BENCH_PG");
        installation.save(settingsPath);

        erp::installDevelopmentDatabase();
        auto plugIn = std::make_unique<db::Database>();
        session::configureOwnConnection(*plugIn, QStringLiteral("BENCH_PG"), installation, QString::number(shipment.company));
        plugIn->open();

        std::vector<double> ours;
        std::vector<double> oursCpu;
        std::vector<double> psql;
        RowDigest digest;
        PsqlSession handWritten(options, database, shipment.company, shipment.shipment);
        for (int i = 0; i < options.runs; ++i) {
            LayerRun run = runMainQuery(*plugIn, shipment.company, shipment.shipment);
            ours.push_back(run.milliseconds);
            oursCpu.push_back(run.cpuMilliseconds);
            if (i == 0)
                digest = std::move(run.digest);
            psql.push_back(handWritten.run());
        }
        const int psqlRows = handWritten.rows();
        printRuns("ODBC on PostgreSQL, wall (db::Query open + read every field):", ours);
        printRuns("  of which this process's processor time:", oursCpu);
        printRuns("psql, hand-written query (server's time, \\timing):          ", psql);
        std::printf("rows: ODBC %d, psql %d\n", digest.rows, psqlRows);
        std::printf("after the first run (goal: ratio at most 1.3): median ODBC %.1f ms, psql %.1f ms, ratio %.2f\n",
            bench::warmMedian(ours), bench::warmMedian(psql), bench::warmMedian(ours) / bench::warmMedian(psql));

        // The plug-in's session's server process ended: the next statement says the link is lost,
        // the one after logs in again (after-connect sequence included) and answers.
        std::vector<double> recovery;
        for (int i = 0; i < 5; ++i) {
            db::Query pid;
            pid.setDatabase(plugIn.get());
            pid.setSql(QStringLiteral("select pg_backend_pid() from dual"));
            pid.open();
            const qint64 backend = pid.valueAt(0, 0).toLongLong();
            pid.close();
            db::odbc::OdbcConnection admin = administrator(server, database);
            admin.executeNative(QStringLiteral("SELECT pg_terminate_backend(:p)"), {{QStringLiteral("p"), backend}});
            QElapsedTimer clock;
            clock.start();
            for (int attempt = 0; attempt < 2; ++attempt) {
                db::Query next;
                next.setDatabase(plugIn.get());
                next.setSql(QStringLiteral("select ORVEL.PKG_ORVEL.Get_Empresa from dual"));
                try {
                    next.open();
                    break;
                } catch (const db::DatabaseError &) {
                    // the statement that finds the link lost
                }
            }
            recovery.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        printRuns("terminated server process -> next statement answered:", recovery);
        std::printf("  median %.1f ms\n", bench::median(recovery));
        status = digest.rows == psqlRows ? 0 : 1;
    } catch (const db::DatabaseError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
    } catch (const settings::SettingsError &error) {
        std::fprintf(stderr, "bench-server: %s\n", qPrintable(error.message()));
    }
    if (options.keep) {
        std::printf("kept: database %s in the cluster %s\n", qPrintable(database), qPrintable(options.cluster));
        return status;
    }
    try {
        db::odbc::OdbcConnection admin = administrator(server, QStringLiteral("postgres"));
        admin.executeNative(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
    } catch (const db::DatabaseError &) {
    }
    return status;
}
