// bench-xlsx-export [--rows N] [--runs R] [--only-ours]
// What a user waits for when a query is exported to a spreadsheet file: exportar_excel2 over an open
// query of N rows (default 100,000) by 24 columns (6 integers, 6 floats, 6 dates, 6 texts), against
// bench-xlsx-plain, a plain C program writing the same cells with libxlsxwriter in its constant-memory
// mode. Runs alternate, one warm-up each, not counted. Ours is timed from the call to the
// "Exportação concluída!" box (answered No at once); the C program times itself from its first call
// to the file closed. Both in wall-clock and in processor time (the latter steadier on a busy machine). Memory: the peak resident size during the export over the resident size with
// the query open (Linux: VmHWM after resetting it through /proc/self/clear_refs), against the C
// program's whole peak (its own VmHWM).
#include "bench_cells.h"

#include "framework/PrintForm5.h"
#include "framework/QueryToSheet.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/sqlite/SqliteDriver.h"
#include "platform/format/FormatSettings.h"
#include "platform/sheet/Workbook.h"
#include "bench/common/Stats.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

long statusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').first().toLong();
    return -1;
}

bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

QDateTime dateOf(double days)
{
    return format::fromDays(days);
}

// The rows, inserted with bound parameters, then opened: the query holds them all.
void fillTable(db::Database &database, int rows)
{
    QStringList columns;
    QStringList params;
    for (int c = 0; c < BENCH_COLUMNS; ++c) {
        const char kind = bench_kinds[c];
        const char *type = kind == 'I' ? "INTEGER" : kind == 'F' ? "NUMBER" : kind == 'D' ? "DATE" : kind == 'T' ? "TIMESTAMP" : "VARCHAR2(60)";
        columns << QStringLiteral("C%1 %2").arg(c, 2, 10, QLatin1Char('0')).arg(QLatin1String(type));
        params << QStringLiteral(":P%1").arg(c);
    }
    db::Query ddl;
    ddl.setDatabase(&database);
    ddl.setSql(QStringLiteral("create table bench (%1)").arg(columns.join(QStringLiteral(", "))));
    ddl.execSql();

    db::Query insert;
    insert.setDatabase(&database);
    insert.setSql(QStringLiteral("insert into bench values (%1)").arg(params.join(QStringLiteral(", "))));
    char text[128];
    for (int i = 0; i < rows; ++i) {
        for (int c = 0; c < BENCH_COLUMNS; ++c) {
            db::Param &param = insert.paramByName(QStringLiteral("P%1").arg(c));
            switch (bench_kinds[c]) {
            case 'I': param.setAsInteger(bench_integer(c, i)); break;
            case 'F': param.setAsFloat(bench_float(c, i)); break;
            case 'D':
            case 'T': param.setAsDateTime(dateOf(bench_days(c, i))); break;
            default:
                bench_text(c, i, text, sizeof text);
                param.setAsString(QString::fromUtf8(text));
            }
        }
        insert.execSql();
    }
}

struct Sample
{
    double seconds = 0;
    double cpuSeconds = 0;
    long extraPeakKb = 0;
};

double cpuNow()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

Sample ours(framework::TF_Print_Form5 &window, db::Query &query, const QString &file)
{
    QFile::remove(file);
    // Answers the box at once; the clock stops when it shows.
    QElapsedTimer clock;
    double seconds = 0;
    double cpuSeconds = 0;
    double cpuStart = 0;
    std::function<void()> answer;
    answer = [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(0, answer);
            return;
        }
        seconds = double(clock.nsecsElapsed()) / 1e9;
        cpuSeconds = cpuNow() - cpuStart;
        box->button(QMessageBox::No)->click();
    };
    QTimer::singleShot(0, answer);
    const long before = statusKb("VmRSS:");
    resetPeak();
    clock.start();
    cpuStart = cpuNow();
    window.exportar_excel2(&query, file);
    const long peak = statusKb("VmHWM:");
    return {seconds, cpuSeconds, peak - before};
}

Sample plain(const QString &program, int rows, const QString &file)
{
    QFile::remove(file);
    QProcess process;
    process.start(program, {QString::number(rows), file});
    process.waitForFinished(-1);
    const QStringList printed = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char(' '));
    return {printed.value(0).toDouble(), printed.value(1).toDouble(), printed.value(2).trimmed().toLong()};
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int rows = 100000;
    int runs = 5;
    bool onlyOurs = false; // for profiling the export alone
    const QStringList args = QApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--rows") && i + 1 < args.size())
            rows = args.at(++i).toInt();
        else if (args.at(i) == QLatin1String("--runs") && i + 1 < args.size())
            runs = args.at(++i).toInt();
        else if (args.at(i) == QLatin1String("--only-ours"))
            onlyOurs = true;
    }
    const QString plainProgram = QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("bench-xlsx-plain"));
    QTemporaryDir dir;

    db::sqlite::registerSqliteDriver();
    db::Database database;
    database.setDatabaseName(QStringLiteral("Bench"));
    database.params().lines() << QStringLiteral("SERVER NAME=:memory:");
    database.open();
    QElapsedTimer fill;
    fill.start();
    fillTable(database, rows);
    db::Query query;
    query.setDatabase(&database);
    query.setSql(QStringLiteral("select * from bench"));
    const long beforeOpen = statusKb("VmRSS:");
    query.open();
    std::printf("rows %d x %d columns; filled and opened in %.1f s; the open query holds %ld MB\n", rows,
        BENCH_COLUMNS, double(fill.elapsed()) / 1000, (statusKb("VmRSS:") - beforeOpen) / 1024);

    auto window = framework::makeForm<framework::TF_Print_Form5>();
    const QString ourFile = dir.filePath(QStringLiteral("ours.xlsx"));
    const QString plainFile = dir.filePath(QStringLiteral("plain.xlsx"));
    ours(*window, query, ourFile); // warm-up
    if (onlyOurs) {
        for (int run = 0; run < runs; ++run) {
            std::printf("run %d: exportar_excel2 %.3f s", run + 1, ours(*window, query, ourFile).seconds);
            // Where the time goes: the rows into the sheet's cell store, then the file.
            sheet::Workbook book;
            QElapsedTimer phase;
            phase.start();
            framework::writeQueryRows(query, book.sheet(0));
            const double rowsSeconds = double(phase.nsecsElapsed()) / 1e9;
            phase.restart();
            book.setFileName(ourFile);
            book.save();
            std::printf("; rows into the sheet %.3f s, file written %.3f s\n", rowsSeconds,
                double(phase.nsecsElapsed()) / 1e9);
        }
        return 0;
    }
    plain(plainProgram, rows, plainFile);
    std::vector<double> ourTimes;
    std::vector<double> plainTimes;
    std::vector<double> ourCpu;
    std::vector<double> plainCpu;
    long ourExtraPeak = 0;
    long plainPeak = 0;
    for (int run = 0; run < runs; ++run) {
        const Sample p = plain(plainProgram, rows, plainFile);
        const Sample o = ours(*window, query, ourFile);
        plainTimes.push_back(p.seconds);
        ourTimes.push_back(o.seconds);
        plainCpu.push_back(p.cpuSeconds);
        ourCpu.push_back(o.cpuSeconds);
        plainPeak = std::max(plainPeak, p.extraPeakKb);
        ourExtraPeak = std::max(ourExtraPeak, o.extraPeakKb);
        std::printf("run %d: plain C %.3f s (cpu %.3f), exportar_excel2 %.3f s (cpu %.3f): %.2fx (cpu %.2fx), "
                    "extra peak %.1f MB\n",
            run + 1, p.seconds, p.cpuSeconds, o.seconds, o.cpuSeconds, o.seconds / p.seconds,
            o.cpuSeconds / p.cpuSeconds, double(o.extraPeakKb) / 1024);
    }
    const double ratio = bench::median(ourTimes) / bench::median(plainTimes);
    std::printf("median wall: plain C %.3f s, exportar_excel2 %.3f s: %.2fx (goal <= 1.30)\n", bench::median(plainTimes),
        bench::median(ourTimes), ratio);
    std::printf("median cpu:  plain C %.3f s, exportar_excel2 %.3f s: %.2fx\n", bench::median(plainCpu), bench::median(ourCpu),
        bench::median(ourCpu) / bench::median(plainCpu));
    std::printf("files: plain C %lld bytes, ours %lld bytes\n", QFileInfo(plainFile).size(), QFileInfo(ourFile).size());
    std::printf("memory: export's extra peak over the open query %.1f MB (goal <= 10); plain C whole peak %.1f MB\n",
        double(ourExtraPeak) / 1024, double(plainPeak) / 1024);
    return 0;
}
