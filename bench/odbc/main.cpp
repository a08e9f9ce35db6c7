// The driver manager's cost: the R206 main query on a big shipment through ODBC (unixODBC and
// Debian's SQLite ODBC driver, our extension loaded, dialect translated) against the embedded
// driver on the same files, both connected as the plug-in connects.
//
//   bench-odbc [--boxes N] [--runs N] [--driver PATH-TO-libsqlite3odbc.so]
//
// Works in a temporary folder with its own installation settings and its own odbc.ini and
// odbcinst.ini (R206_SETTINGS, ODBCINI and ODBCSYSINI point there): nothing of the user's is touched.
#include "../main_query/OurLayer.h"

#include "bench/common/Stats.h"
#include "erp/database/DevDatabase.h"
#include "erp/database/Installation.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/settings/InstallationSettings.h"
#include "session/OwnConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

struct Options
{
    int boxes = 50000;
    int runs = 7;
    // The default path is compiled in through a macro; --driver replaces it for one run.
    QString driver = QStringLiteral(SQLITE_ODBC_DRIVER);
};

// Reads options in pairs of name and value and stops with false at the first word it cannot place,
// including a name at the very end with no value behind it.
bool parse(const QStringList &args, Options &options)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--boxes") && hasValue)
            options.boxes = args.at(++i).toInt();
        else if (arg == QLatin1String("--runs") && hasValue)
            options.runs = args.at(++i).toInt();
        else if (arg == QLatin1String("--driver") && hasValue)
            options.driver = args.at(++i);
        else
            return false;
    }
    // Text that is no number was read as 0 and fails here. One round would leave nothing for the
    // warm figures, which skip the first.
    return options.boxes >= 1 && options.runs >= 2;
}

void printRuns(const char *label, const std::vector<double> &values)
{
    std::printf("%s", label);
    for (const double value : values)
        std::printf(" %.1f", value);
    std::printf(" ms\n");
}

// Compares finished digests, whose keys are sorted, so the order in which each driver delivers
// rows with equal lots does not matter. The weight totals may differ by less than 1e-6 kg, as sums
// of doubles depend on the order of adding.
bool sameRows(const RowDigest &a, const RowDigest &b)
{
    return a.rows == b.rows && a.boxes == b.boxes && std::abs(a.gross - b.gross) < 1e-6
        && std::abs(a.net - b.net) < 1e-6 && a.keys == b.keys;
}

// Replaces whatever the file held. Failures are thrown as DatabaseError, so main's handler reports
// them like any other. The file is closed on return, so the text is there for whoever reads it
// next.
void writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        throw db::DatabaseError(QStringLiteral("cannot write %1").arg(path));
}

// Loads the settings again on each call, so an alias has to be saved before it can be used here.
// The development database is not installed here either; main does that first. Both sides connect
// through this function and differ only in the alias.
std::unique_ptr<db::Database> connectAlias(const QString &alias, qint64 company)
{
    const settings::InstallationSettings installation = settings::InstallationSettings::load();
    auto database = std::make_unique<db::Database>();
    session::configureOwnConnection(*database, alias, installation, QString::number(company));
    database->open();
    return database;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    Options options;
    if (!parse(application.arguments(), options)) {
        std::fprintf(stderr, "usage: bench-odbc [--boxes N] [--runs N (at least 2)] [--driver LIBSQLITE3ODBC]\n");
        return 2;
    }
    // Checked before the database is generated, so that a missing driver shows at once and not
    // after the long part.
    if (!QFile::exists(options.driver)) {
        std::fprintf(stderr, "bench-odbc: no SQLite ODBC driver at %s (Debian package libsqliteodbc)\n",
            qPrintable(options.driver));
        return 1;
    }
    // Outlives the connections, which belong to the try block, so the files are closed before the
    // folder is deleted.
    QTemporaryDir root;
    if (!root.isValid()) {
        std::fprintf(stderr, "bench-odbc: no temporary folder\n");
        return 1;
    }
    const QString settingsPath = root.filePath(QStringLiteral("settings.ini"));
    // These three must be set before the settings are loaded and before the first ODBC connection,
    // since that is when they are read. ODBCSYSINI names the folder that holds odbcinst.ini,
    // ODBCINI the data source file itself.
    qputenv("R206_SETTINGS", settingsPath.toUtf8());
    qputenv("ODBCSYSINI", root.path().toUtf8());
    qputenv("ODBCINI", root.filePath(QStringLiteral("odbc.ini")).toUtf8());
    const QString folder = root.filePath(QStringLiteral("db"));

    try {
        QElapsedTimer timer;
        timer.start();
        // A copy that can be changed, because the ODBC alias is added to it below.
        settings::InstallationSettings installation
            = erp::initializeInstallation(folder, erp::Seed::None, settingsPath).settings;
        const erp::ShipmentRef shipment = erp::generateShipment(folder, options.boxes);
        std::printf("database: %d boxes generated in %.0f ms (company %d, shipment %lld)\n", options.boxes,
            double(timer.nsecsElapsed()) / 1e6, shipment.company, shipment.shipment);

        // The names form a chain that has to match at each link: alias BENCH_ODBC leads to DSN
        // R206_BENCH, that section of odbc.ini names the driver SQLite3, and the section of that
        // name in odbcinst.ini gives the library's path.
        installation.setOdbcAlias(QStringLiteral("BENCH_ODBC"), {QStringLiteral("DSN=R206_BENCH"), settings::InstallationSettings::OdbcAlias::Dialect::Sqlite, folder});
        // connectAlias reads the settings from the file, so without this it would not see the new
        // alias.
        installation.save(settingsPath);
        writeFile(root.filePath(QStringLiteral("odbcinst.ini")), QStringLiteral("[SQLite3]\nDriver=%1\n").arg(options.driver));
        writeFile(root.filePath(QStringLiteral("odbc.ini")),
            QStringLiteral("[R206_BENCH]\nDriver=SQLite3\nDatabase=%1/main.sqlite\nLoadExt=%2\n")
                .arg(folder, QStringLiteral(SQLITE_EXTENSION)));

        // Comes before the first connection is opened, as in connectLikeThePlugin.
        erp::installDevelopmentDatabase();
        const std::unique_ptr<db::Database> embedded = connectAlias(installation.serverAlias, shipment.company);
        const std::unique_ptr<db::Database> odbc = connectAlias(QStringLiteral("BENCH_ODBC"), shipment.company);

        // Alternated rounds, so that a busy machine weighs on both alike; each side keeps its one
        // connection, as the plug-in does.
        std::vector<double> ours, through, oursCpu, throughCpu;
        RowDigest embeddedRows, odbcRows;
        for (int i = 0; i < options.runs; ++i) {
            // The same function measures both sides, so the query, the reading of the fields and
            // the digest are alike and only the connection differs.
            LayerRun a = runMainQuery(*embedded, shipment.company, shipment.shipment);
            LayerRun b = runMainQuery(*odbc, shipment.company, shipment.shipment);
            ours.push_back(a.milliseconds);
            oursCpu.push_back(a.cpuMilliseconds);
            through.push_back(b.milliseconds);
            throughCpu.push_back(b.cpuMilliseconds);
            // One digest from each side is enough for the comparison; those of later rounds are
            // dropped.
            if (i == 0) {
                embeddedRows = std::move(a.digest);
                odbcRows = std::move(b.digest);
            }
        }
        printRuns("embedded, wall (db::Query open + read every field):", ours);
        printRuns("ODBC,     wall (db::Query open + read every field):", through);
        printRuns("embedded, cpu:                                     ", oursCpu);
        printRuns("ODBC,     cpu:                                     ", throughCpu);
        std::printf("rows: embedded %d, ODBC %d; contents %s\n", embeddedRows.rows, odbcRows.rows,
            sameRows(embeddedRows, odbcRows) ? "the same" : "DIFFERENT");
        // The ratios divide ODBC by embedded, so 65 ms against 50 ms gives 1.30, just at the goal.
        // They are for reading only and have no effect on the exit code.
        std::printf("after the first round (goal: ratio ODBC / embedded at most 1.3):\n");
        std::printf("  wall, median:  embedded %.1f ms, ODBC %.1f ms, ratio %.2f\n", bench::warmMedian(ours),
            bench::warmMedian(through), bench::warmMedian(through) / bench::warmMedian(ours));
        std::printf("  wall, minimum: embedded %.1f ms, ODBC %.1f ms, ratio %.2f\n", bench::warmMinimum(ours),
            bench::warmMinimum(through), bench::warmMinimum(through) / bench::warmMinimum(ours));
        std::printf("  cpu, median:   embedded %.1f ms, ODBC %.1f ms, ratio %.2f\n", bench::warmMedian(oursCpu),
            bench::warmMedian(throughCpu), bench::warmMedian(throughCpu) / bench::warmMedian(oursCpu));
        // Only the rows decide: equal contents end with 0, differing ones with 1, however slow
        // either side was.
        return sameRows(embeddedRows, odbcRows) ? 0 : 1;
    } catch (const db::DatabaseError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
    } catch (const settings::SettingsError &error) {
        std::fprintf(stderr, "bench-odbc: %s\n", qPrintable(error.message()));
    }
    // Both handlers end up here after printing their message.
    return 1;
}
