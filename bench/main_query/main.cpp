// What a user waits for when the report opens a big shipment: the main query through our data
// layer against the same query written by hand in SQLite's dialect and run by the sqlite3 tool on
// the same files; and the cost of translating the main query.
//
//   bench-main-query [--boxes N] [--runs N] [--sqlite3 PROGRAM] [--only-ours] [--show-sql]
//   bench-main-query --hand-written-sql COMPANY SHIPMENT   (prints the hand-written query and ends)
//
// Works in a temporary folder with temporary installation settings (R206_SETTINGS is pointed
// there), so the user's settings and databases are never touched.
#include "HandWrittenQuery.h"
#include "OurLayer.h"
#include "SqliteCli.h"

#include "erp/database/DevDatabase.h"
#include "erp/database/Installation.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/settings/InstallationSettings.h"
#include "bench/common/Stats.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

struct Options
{
    int boxes = 50000;
    int runs = 9;
    // A bare name, which QProcess looks up in PATH.
    QString sqlite3 = QStringLiteral("sqlite3");
    bool onlyOurs = false;
    bool showSql = false;
};

// Fills options in place. An unknown word gives false, and so does an option that lacks its value,
// since it then matches no branch and ends in the last else.
bool parse(const QStringList &args, Options &options)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        // The ++i steps over the value: after --boxes 200 the loop goes on with the word behind
        // 200.
        if (arg == QLatin1String("--boxes") && hasValue)
            options.boxes = args.at(++i).toInt();
        else if (arg == QLatin1String("--runs") && hasValue)
            options.runs = args.at(++i).toInt();
        else if (arg == QLatin1String("--sqlite3") && hasValue)
            options.sqlite3 = args.at(++i);
        else if (arg == QLatin1String("--only-ours"))
            options.onlyOurs = true;
        else if (arg == QLatin1String("--show-sql"))
            options.showSql = true;
        else
            return false;
    }
    // toInt() gives 0 for text that is no number, so --boxes abc is refused here. The summary
    // leaves out the first round, hence at least two.
    return options.boxes >= 1 && options.runs >= 2;
}

// Keeps the order of the rounds, so the first figure is the one that includes our translation.
void printRuns(const char *label, const std::vector<double> &values)
{
    std::printf("%s", label);
    for (const double value : values)
        std::printf(" %.1f", value);
    std::printf(" ms\n");
}

// Shows only the totals; rows that differ in their keys alone come to light in sameRows.
void printDigest(const char *label, const RowDigest &digest)
{
    std::printf("%s rows %d, boxes %lld, gross %.3f kg, net %.3f kg\n", label, digest.rows, digest.boxes, digest.gross,
        digest.net);
}

// Counts must match exactly. The weights are sums of doubles, and adding the rows in another order
// can change the last digits, so a difference below 1e-6 kg passes. The keys are compared one by
// one in order, so both digests must have been finished.
bool sameRows(const RowDigest &a, const RowDigest &b)
{
    return a.rows == b.rows && a.boxes == b.boxes && std::abs(a.gross - b.gross) < 1e-6
        && std::abs(a.net - b.net) < 1e-6 && a.keys == b.keys;
}

} // namespace

// Ends with 0 when both sides gave the same rows, or when only ours ran; 1 on a failure or
// differing rows; 2 on a wrong command line. Missing the target ratio does not change the exit
// code.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    // Handled before parse, which would refuse this option, and before anything is created, as
    // printing the query needs no database.
    if (args.size() == 4 && args.at(1) == QLatin1String("--hand-written-sql")) {
        std::printf("%s;\n", qPrintable(handWrittenMainQuery(args.at(2).toLongLong(), args.at(3).toLongLong())));
        return 0;
    }
    Options options;
    if (!parse(application.arguments(), options)) {
        std::fprintf(stderr,
            "usage: bench-main-query [--boxes N] [--runs N (at least 2)] [--sqlite3 PROGRAM] [--only-ours] "
            "[--show-sql]\n");
        return 2;
    }
    // Declared outside the try block, so the folder is deleted only after the connection opened
    // inside it has been closed.
    QTemporaryDir root;
    if (!root.isValid()) {
        std::fprintf(stderr, "bench-main-query: no temporary folder\n");
        return 1;
    }
    const QString settingsPath = root.filePath(QStringLiteral("settings.ini"));
    // Must be set before connectLikeThePlugin, which loads the settings without naming a path.
    qputenv("R206_SETTINGS", settingsPath.toUtf8());
    const QString folder = root.filePath(QStringLiteral("db"));

    try {
        QElapsedTimer timer;
        timer.start();
        erp::initializeInstallation(folder, erp::Seed::None, settingsPath);
        const erp::ShipmentRef shipment = erp::generateShipment(folder, options.boxes);
        std::printf("database: %d boxes generated in %.0f ms (company %d, shipment %lld)\n", options.boxes,
            double(timer.nsecsElapsed()) / 1e6, shipment.company, shipment.shipment);

        // Uses a translator of its own, so the connection opened further down still has its first
        // translation ahead of it.
        const TranslationCost translation = measureTranslation(folder);
        std::printf("translation of the main query: first %.3f ms, cached %.4f ms\n", translation.firstMilliseconds,
            translation.cachedMilliseconds);
        if (options.showSql)
            std::printf("--- translated:\n%s\n--- by hand:\n%s\n", qPrintable(translation.sqlite),
                qPrintable(handWrittenMainQuery(shipment.company, shipment.shipment)));

        // Rounds that alternate both sides, so that a busy machine weighs on both alike. Ours keeps
        // one connection, as the plug-in does; its first run also translates. Each sqlite3 process
        // runs the statement twice and the second run counts, so both read warm caches.
        const std::unique_ptr<db::Database> database = connectLikeThePlugin(folder, shipment.company);
        const QString handWritten = handWrittenMainQuery(shipment.company, shipment.shipment);
        std::vector<double> ours, oursCpu, theirs, theirsCpu;
        RowDigest ourRows, cliRows;
        for (int i = 0; i < options.runs; ++i) {
            LayerRun run = runMainQuery(*database, shipment.company, shipment.shipment);
            ours.push_back(run.milliseconds);
            oursCpu.push_back(run.cpuMilliseconds);
            // The rows are compared for the first round only; later rounds count for their times.
            if (i == 0)
                ourRows = std::move(run.digest);
            if (options.onlyOurs)
                continue;
            CliRun cli = runSqliteCli(options.sqlite3, folder, handWritten, 2);
            // Two runs must give two timer lines. With fewer, the last one would not be the warm
            // run, or there would be none to take.
            if (!cli.error.isEmpty() || cli.milliseconds.size() != 2) {
                std::fprintf(stderr, "bench-main-query: sqlite3: %s\n", qPrintable(cli.error));
                return 1;
            }
            theirs.push_back(cli.milliseconds.back());
            theirsCpu.push_back(cli.cpuMilliseconds.back());
            if (i == 0)
                cliRows = std::move(cli.digest);
        }
        printRuns("ours, wall (db::Query open + read every field):", ours);
        printRuns("ours, cpu:                                     ", oursCpu);
        printDigest("ours:   ", ourRows);
        // The sqlite3 lists and digest are empty in this case, so there is nothing to compare.
        if (options.onlyOurs)
            return 0;
        printRuns("sqlite3, wall (hand-written, Run Time real):   ", theirs);
        printRuns("sqlite3, cpu (user + sys):                     ", theirsCpu);
        printDigest("sqlite3:", cliRows);

        const bool same = sameRows(ourRows, cliRows);
        std::printf("rows' contents: %s\n", same ? "the same" : "DIFFERENT");
        // Prints one statistic for both sides. It receives each vector by value, so it may reorder
        // its copy. A ratio above 1 means that ours is slower: 60 ms against 50 ms gives 1.20,
        // just at the target. The parameter is a plain function pointer, to which a lambda without
        // captures converts.
        const auto summary = [](const char *what, double (*statistic)(std::vector<double>),
                                 const std::vector<double> &a, const std::vector<double> &b) {
            std::printf("  %-15s ours %.1f ms, sqlite3 %.1f ms, ratio ours / sqlite3 %.2f\n", what, statistic(a),
                statistic(b), statistic(a) / statistic(b));
        };
        std::printf("after the first round (target: ratio at most 1.2):\n");
        summary("wall, median:", bench::warmMedian, ours, theirs);
        summary(
            "wall, minimum:", [](std::vector<double> v) { return bench::warmMinimum(v); }, ours, theirs);
        summary("cpu, median:", bench::warmMedian, oursCpu, theirsCpu);
        summary(
            "cpu, minimum:", [](std::vector<double> v) { return bench::warmMinimum(v); }, oursCpu, theirsCpu);
        return same ? 0 : 1;
    } catch (const db::DatabaseError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
    } catch (const settings::SettingsError &error) {
        std::fprintf(stderr, "bench-main-query: %s\n", qPrintable(error.message()));
    }
    // Reached only from the two handlers, since the try block returns on each of its own paths.
    return 1;
}
