// bench-db-growth --root DIR [--sizes N,N,...] [--boxes N] [--runs N] [--sqlite3 PROGRAM]
//                 [--report-boxes N,N,...|none] [--keep]
// Whether the report's cost stays flat as the database grows: the same shipment (the first one
// generated, so its rows are the same in every database) in databases of 0.1, 1 and 10 million boxes
// by default, the rest filled with shipments of the same size departing on the days before.
// Alternated run by run and database by database after one warm-up: the main query in this
// process through the plug-in's data layer (connected once to each database), the whole
// `r206 rows` process, and the sqlite3 tool running the query written by hand in SQLite's dialect
// on the same files. Then the peak memory
// and time of `r206 pdf`, `r206 xlsx` and the preview (bench-r206-preview) on shipments of the
// --report-boxes sizes (default 30,000, 60,000 and 120,000), each in a database of its own.
//
// The databases are made under DIR (they take about 200 bytes a box) and kept for the next run
// when --keep is given, else removed at the end; R206_SETTINGS is pointed at DIR/settings.ini.
#include "bench/main_query/HandWrittenQuery.h"
#include "bench/main_query/OurLayer.h"
#include "bench/main_query/SqliteCli.h"

#include "erp/database/DevDatabase.h"
#include "erp/database/Installation.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/settings/InstallationSettings.h"
#include "bench/common/Stats.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

// Handed to posix_spawn in runChild, so the programs inherit the variables that main sets with
// qputenv.
extern char **environ;

namespace {

// The values here stand unless a flag replaces them; root alone has no usable default, so parse
// refuses a command line without --root.
struct Options
{
    QString root;
    std::vector<qint64> sizes = {100000, 1000000, 10000000};
    int boxes = 1500;
    int runs = 7;
    QString sqlite3 = QStringLiteral("sqlite3");
    std::vector<qint64> reportBoxes = {30000, 60000, 120000};
    bool keep = false;
};

// Reads a comma-separated list of positive counts. Empty parts are skipped, so "100,,200" gives
// 100 and 200, but one bad part discards the whole list: "100,x" and "100,0" both give an empty
// one, which parse takes as an error.
std::vector<qint64> numbers(const QString &text)
{
    std::vector<qint64> values;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 value = part.toLongLong(&ok);
        if (!ok || value < 1)
            return {};
        values.push_back(value);
    }
    return values;
}

// A flag that needs a value but stands last on the line matches no branch and reaches the final
// else, so it is refused like an unknown one. Each ++i consumes the value, which is therefore
// never read as a flag.
bool parse(const QStringList &args, Options &options)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--root") && hasValue)
            options.root = args.at(++i);
        else if (arg == QLatin1String("--sizes") && hasValue)
            options.sizes = numbers(args.at(++i));
        else if (arg == QLatin1String("--boxes") && hasValue)
            options.boxes = args.at(++i).toInt();
        else if (arg == QLatin1String("--runs") && hasValue)
            options.runs = args.at(++i).toInt();
        else if (arg == QLatin1String("--sqlite3") && hasValue)
            options.sqlite3 = args.at(++i);
        else if (arg == QLatin1String("--report-boxes") && hasValue) {
            // An empty list means two things here: asked for with "none" it is valid and leaves
            // the report table with only its heading, while from any other text it is a malformed
            // list.
            const QString sizes = args.at(++i);
            options.reportBoxes = sizes == QLatin1String("none") ? std::vector<qint64>{} : numbers(sizes);
            if (options.reportBoxes.empty() && sizes != QLatin1String("none"))
                return false;
        }
        else if (arg == QLatin1String("--keep"))
            options.keep = true;
        else
            return false;
    }
    // toInt gives 0 for text that is not a number, so the lower bounds also catch a malformed
    // --boxes or --runs.
    return !options.root.isEmpty() && !options.sizes.empty() && options.boxes >= 1 && options.runs >= 1;
}

// A status of -1 covers a program that could not be started or waited for and one ended by a
// signal. The peak stays 0 unless runChild was given a memory file.
struct ChildRun
{
    double milliseconds = 0;
    double cpuMilliseconds = 0;
    double peakMegabytes = 0;
    int status = -1;
};

// Runs a program with its output thrown away; wall time and processor time from wait4. The peak
// resident memory comes from /usr/bin/time run in between: a child spawned straight from this
// process would count this process's own peak too (Linux keeps the high-water mark of the memory
// a process had before exec).
ChildRun runChild(const QStringList &program, const QString &memoryFile = QString())
{
    QStringList arguments = program;
    // With -o the figure goes to a file of its own, so it cannot mix with what the program writes
    // to stderr.
    if (!memoryFile.isEmpty())
        arguments = QStringList{QStringLiteral("/usr/bin/time"), QStringLiteral("-f"), QStringLiteral("%M"),
                        QStringLiteral("-o"), memoryFile}
            + program;
    // These arrays own the bytes that argv points into, so they have to live until the spawn is
    // done.
    std::vector<QByteArray> storage;
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only stdout is redirected; the program's error messages still reach the terminal.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    // posix_spawn takes a path and does not search PATH, hence the full paths made by program()
    // and the absolute /usr/bin/time.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        // wait4 returns the usage of this one child, where getrusage(RUSAGE_CHILDREN) would add up
        // all the children waited for so far.
        if (wait4(pid, &status, 0, &usage) == pid) {
            run.milliseconds = double(timer.nsecsElapsed()) / 1e6;
            // User and system time together, seconds and microseconds brought to milliseconds: 1 s
            // and 0 s with 250,000 and 50,000 us give 1000 + 300 = 1300 ms.
            run.cpuMilliseconds = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
                + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
            // /usr/bin/time passes on the exit status of the program it ran, so this holds for
            // wrapped runs too.
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    if (!memoryFile.isEmpty()) {
        QFile file(memoryFile);
        // %M is in KiB, so a file holding 204800 gives 200. When the program fails, time writes a
        // message before the figure; the text is then no number and the peak comes out as 0.
        if (file.open(QIODevice::ReadOnly))
            run.peakMegabytes = QString::fromLatin1(file.readAll()).trimmed().toDouble() / 1024.0;
        // Removed after reading, so that the next run under the same name cannot pick up this
        // figure.
        file.remove();
    }
    return run;
}

// The programs measured are expected in the same directory as this executable.
QString program(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

double seconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// The measured shipment first, then the others; a folder already made is reused.
erp::ShipmentRef makeDatabase(const QString &folder, qint64 boxesTotal, int shipmentBoxes, const QString &settingsPath)
{
    const QDate today = QDate::currentDate();
    // Nothing is generated for a reused folder, so the keys are not returned by the generator;
    // this relies on the first shipment of a fresh installation having company 1 and shipment 1.
    if (erp::isDevelopmentDatabase(folder))
        return {1, 1};
    QElapsedTimer timer;
    timer.start();
    // Seed::None leaves the measured shipment as the first one generated, which keeps its rows and
    // keys alike at every size.
    erp::initializeInstallation(folder, erp::Seed::None, settingsPath);
    const erp::ShipmentRef measured = erp::generateShipment(folder, shipmentBoxes, 1, today);
    // The division rounds down: 100,000 boxes at 1,500 a shipment give 98,500 / 1,500 = 65 others,
    // so 99,000 boxes in all. The line printed below shows that real total, while the result table
    // shows the size asked for.
    const qint64 others = (boxesTotal - shipmentBoxes) / shipmentBoxes;
    if (others > 0) {
        erp::BulkShipments bulk;
        bulk.shipments = int(others);
        bulk.boxes = shipmentBoxes;
        bulk.company = measured.company;
        // The others end the day before, so none of them shares the departure day of the measured
        // shipment.
        bulk.lastDeparture = today.addDays(-1);
        erp::generateShipments(folder, bulk);
    }
    qint64 bytes = 0;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files))
        bytes += file.size();
    std::printf("made %s: %lld boxes in %.1f s, %.0f MB\n", qPrintable(folder),
        qlonglong(shipmentBoxes + others * shipmentBoxes), seconds(timer), double(bytes) / 1e6);
    // Filling a large database takes long; flushing shows each line at once even when the output
    // goes to a pipe.
    std::fflush(stdout);
    return measured;
}

// The six series grow together by one entry per counted run, so equal indexes belong to the same
// run. The digest is taken in the warm-up pass.
struct Figures
{
    qint64 boxes = 0;
    std::vector<double> inProcess, inProcessCpu, process, processCpu, tool, toolCpu;
    RowDigest digest;
};

// One database of the table: its folder, the plug-in's connection to it and what was measured.
struct Subject
{
    QString folder;
    erp::ShipmentRef shipment;
    // Owning the connection makes a Subject movable but not copyable. It has to be reset before
    // the folder is removed, since it works on the files in there.
    std::unique_ptr<db::Database> database;
    Figures figures;
};

// Run by run, every database in turn, so that a busy machine weighs on all sizes alike.
void measure(const Options &options, std::vector<Subject> &subjects)
{
    // The bound is inclusive: 7 runs make 8 passes, of which pass 0 is the warm-up and the other 7
    // are recorded.
    for (int run = 0; run <= options.runs; ++run) {
        for (Subject &subject : subjects) {
            const erp::ShipmentRef &shipment = subject.shipment;
            Figures &figures = subject.figures;
            const LayerRun ours = runMainQuery(*subject.database, shipment.company, shipment.shipment);
            const ChildRun child = runChild({program(QStringLiteral("r206")), QStringLiteral("rows"),
                QStringLiteral("--db"), subject.folder, QStringLiteral("--company"), QString::number(shipment.company),
                QStringLiteral("--shipment"), QString::number(shipment.shipment)});
            // A program that failed early would look fast, so its time must not enter the series;
            // the exception ends the benchmark through the handlers in main.
            if (child.status != 0)
                throw db::DatabaseError(QStringLiteral("r206 rows failed on %1").arg(subject.folder));
            const CliRun cli = runSqliteCli(options.sqlite3, subject.folder,
                handWrittenMainQuery(shipment.company, shipment.shipment) + QStringLiteral(";\n"), 1);
            if (!cli.error.isEmpty())
                throw db::DatabaseError(cli.error);
            // The warm-up pass still runs all three ways, so each has touched the files before
            // anything counts. Only its times are dropped; its digest serves sameRows later.
            if (run == 0) {
                figures.digest = ours.digest;
                continue;
            }
            figures.inProcess.push_back(ours.milliseconds);
            figures.inProcessCpu.push_back(ours.cpuMilliseconds);
            figures.process.push_back(child.milliseconds);
            figures.processCpu.push_back(child.cpuMilliseconds);
            figures.tool.push_back(cli.milliseconds.front());
            figures.toolCpu.push_back(cli.cpuMilliseconds.front());
        }
    }
}

bool sameRows(const RowDigest &a, const RowDigest &b)
{
    // The gross weight is a floating-point sum whose last digits can depend on the order of
    // adding, hence the tolerance; the other members must match exactly.
    return a.rows == b.rows && a.boxes == b.boxes && std::abs(a.gross - b.gross) < 1e-6 && a.keys == b.keys;
}

// Prints nothing when the system cannot supply all three averages. main calls it around the
// measurements, so that a reader can judge how busy the machine was.
void printLoad()
{
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3)
        std::printf("load average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
}

// Works through one size at a time and, without --keep, removes each database before the next is
// made, so the disk need hold only one of them. Each figure comes from a single run, not a median.
void reportMemory(const Options &options, const QString &settingsPath)
{
    std::printf("\nreport of one shipment: wall s / peak MB\n%8s %18s %18s %18s\n", "boxes", "r206 pdf", "r206 xlsx",
        "preview");
    for (const qint64 boxes : options.reportBoxes) {
        const QString folder = QDir(options.root).filePath(QStringLiteral("report-%1").arg(boxes));
        erp::ShipmentRef shipment;
        if (erp::isDevelopmentDatabase(folder)) {
            shipment = {1, 1};
        } else {
            erp::initializeInstallation(folder, erp::Seed::None, settingsPath);
            shipment = erp::generateShipment(folder, int(boxes), 1);
        }
        const QStringList common = {QStringLiteral("--db"), folder, QStringLiteral("--company"),
            QString::number(shipment.company), QStringLiteral("--shipment"), QString::number(shipment.shipment)};
        const QString pdf = QDir(options.root).filePath(QStringLiteral("report.pdf"));
        const QString xlsx = QDir(options.root).filePath(QStringLiteral("report.xlsx"));
        const QString memory = QDir(options.root).filePath(QStringLiteral("peak.txt"));
        // The same peak file serves all three programs, because runChild reads and removes it
        // before it returns.
        const ChildRun a = runChild(QStringList{program(QStringLiteral("r206")), QStringLiteral("pdf")} + common
                + QStringList{QStringLiteral("--out"), pdf},
            memory);
        const ChildRun b = runChild(QStringList{program(QStringLiteral("r206")), QStringLiteral("xlsx")} + common
                + QStringList{QStringLiteral("--out"), xlsx},
            memory);
        // One run, so that time and peak compare with the single file written by each of the other
        // two.
        const ChildRun c = runChild(QStringList{program(QStringLiteral("bench-r206-preview"))} + common
                + QStringList{QStringLiteral("--runs"), QStringLiteral("1")},
            memory);
        // A failure marks the line and the table goes on, unlike in measure, where it ends the
        // benchmark.
        std::printf("%8lld %8.2f / %6.1f %8.2f / %6.1f %8.2f / %6.1f%s\n", qlonglong(boxes), a.milliseconds / 1e3,
            a.peakMegabytes, b.milliseconds / 1e3, b.peakMegabytes, c.milliseconds / 1e3, c.peakMegabytes,
            a.status || b.status || c.status ? "  (a program failed)" : "");
        std::fflush(stdout);
        QFile::remove(pdf);
        QFile::remove(xlsx);
        if (!options.keep)
            QDir(folder).removeRecursively();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    Options options;
    if (!parse(application.arguments(), options)) {
        std::fprintf(stderr,
            "usage: bench-db-growth --root DIR [--sizes N,N,...] [--boxes N] [--runs N] [--sqlite3 PROGRAM]\n"
            "                       [--report-boxes N,N,...|none] [--keep]\n");
        return 2;
    }
    if (!QDir().mkpath(options.root)) {
        std::fprintf(stderr, "bench-db-growth: cannot make %s\n", qPrintable(options.root));
        return 1;
    }
    const QString settingsPath = QDir(options.root).absoluteFilePath(QStringLiteral("settings.ini"));
    // Set before any database is made or program started: the children get the environment as it
    // is when they are spawned.
    qputenv("R206_SETTINGS", settingsPath.toUtf8());
    // An offset left in the caller's shell would otherwise be inherited by the programs started
    // here.
    qunsetenv("R206_CLOCK_OFFSET");
    // The offscreen platform lets a Qt GUI program run without a display; a platform chosen by the
    // caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // for the preview

    try {
        std::vector<Subject> subjects;
        for (const qint64 size : options.sizes) {
            Subject subject;
            // The size is part of the folder name, so a later run after --keep finds the database
            // of the same size again.
            subject.folder = QDir(options.root).absoluteFilePath(QStringLiteral("boxes-%1").arg(size));
            subject.shipment = makeDatabase(subject.folder, size, options.boxes, settingsPath);
            subject.figures.boxes = size;
            subject.database = connectLikeThePlugin(
                subject.folder, subject.shipment.company, QStringLiteral("Data_Base_%1").arg(size));
            subjects.push_back(std::move(subject));
        }
        printLoad();
        measure(options, subjects);
        std::vector<Figures> table;
        for (Subject &subject : subjects) {
            // The connection is closed before the folder under it may be removed.
            subject.database.reset();
            table.push_back(subject.figures);
            // The first database is the reference and is compared with itself in the first round.
            // A difference is only reported; the figures are still printed.
            if (!sameRows(table.front().digest, table.back().digest))
                std::printf("the shipment's rows differ in %s\n", qPrintable(subject.folder));
            if (!options.keep)
                QDir(subject.folder).removeRecursively();
        }
        std::printf("\nmain query of one %d-box shipment (%d rows), median of %d warm runs, ms (min)\n", options.boxes,
            table.front().digest.rows, options.runs);
        std::printf("%10s %27s %27s %27s\n", "boxes", "in process", "r206 rows process", "sqlite3 tool");
        std::printf("%10s %27s %27s %27s\n", "", "wall (min)   cpu", "wall (min)   cpu", "wall (min)   cpu");
        // Dereferencing the minimum needs a non-empty series, which parse guarantees by requiring
        // at least one run. The warm-up was never stored, so plain median and minimum are right
        // here, not the warm variants.
        const auto minimum = [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); };
        for (const Figures &f : table)
            std::printf("%10lld %9.1f (%6.1f) %6.1f %12.1f (%6.1f) %6.1f %9.1f (%6.1f) %6.1f\n", qlonglong(f.boxes),
                bench::median(f.inProcess), minimum(f.inProcess), bench::median(f.inProcessCpu),
                bench::median(f.process), minimum(f.process), bench::median(f.processCpu), bench::median(f.tool),
                minimum(f.tool), bench::median(f.toolCpu));
        // The first size given is the base, so its own line shows 1.00. A median of 12 ms against
        // 10 ms there prints 1.20; values near 1 mean that the cost stays flat.
        const Figures &first = table.front();
        for (const Figures &f : table)
            std::printf("%10lld to the smallest, wall (cpu): in process %.2f (%.2f), process %.2f (%.2f), sqlite3 "
                        "%.2f (%.2f)\n",
                qlonglong(f.boxes), bench::median(f.inProcess) / bench::median(first.inProcess),
                bench::median(f.inProcessCpu) / bench::median(first.inProcessCpu),
                bench::median(f.process) / bench::median(first.process),
                bench::median(f.processCpu) / bench::median(first.processCpu),
                bench::median(f.tool) / bench::median(first.tool), bench::median(f.toolCpu) / bench::median(first.toolCpu));
        printLoad();
        std::fflush(stdout);
        reportMemory(options, settingsPath);
        printLoad();
    } catch (const db::DatabaseError &error) {
        std::fprintf(stderr, "bench-db-growth: %s\n", qPrintable(error.message()));
        return 1;
    } catch (const settings::SettingsError &error) {
        std::fprintf(stderr, "bench-db-growth: %s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
