// bench-report-pdf [--rows N] [--products P] [--runs R] [--painter]
// The SIF design (RB_Relatorio) over N detail rows (default 5,000) in P products (default 100),
// rows from an in-memory TableCursor:
//  - written to PDF (layout and file), against ReportLab (Debian's python3-reportlab, run by
//    /usr/bin/python3) drawing the same framed 12-column table with reportlab_peer.py;
//  - shown in TF_Preview: from creating the window to the first page painted (offscreen platform).
// Each run is its own process, alternating ours, ReportLab's and the preview's; one warm-up each,
// not counted. Times are taken inside each process from the rows in memory to the file closed (or the
// page painted); the whole process's wall time and its peak RSS (getrusage ru_maxrss) come with them.
// --painter writes our PDF through the Qt painter instead of the direct writer, for comparison.
#include "BenchRows.h"
#include "framework/Preview.h"
#include "platform/format/FormatSettings.h"
#include "platform/report/Report.h"
#include "platform/report/Viewer.h"
#include "reports/r206/R206Designs.h"
#include "bench/common/Stats.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <map>
#include <sys/resource.h>

namespace {

std::unique_ptr<report::Report> sifReport(report::Cursor &rows)
{
    std::unique_ptr<report::Report> r(r206::createRelatorio(nullptr));
    r->setCursor(&rows);
    r206::numberProductHeadings(*r, QStringLiteral("ppLabelProduto"));
    return r;
}

int childPdf(const QString &out, int rows, int products, bool painter)
{
    format::current() = format::FormatSettings{};
    auto cursor = bench::shipmentRows(rows, products);
    auto r = sifReport(*cursor);
    QElapsedTimer timer;
    timer.start();
    report::Document doc = r->layout();
    const double layout = timer.nsecsElapsed() / 1e9;
    const std::size_t pages = doc.pages.size();
    report::PdfFileOutput(out, painter ? report::PdfFileOutput::Writer::Painter : report::PdfFileOutput::Writer::Direct)
        .write(std::move(doc)); // as Report::print() hands it over
    const double total = timer.nsecsElapsed() / 1e9;
    std::printf("seconds=%.4f layout=%.4f pages=%zu maxrss_kb=%ld\n", total, layout, pages, bench::peakRssKb());
    return 0;
}

// Records when the page view first paints a page, and closes the preview then.
class FirstPaint : public QObject
{
public:
    FirstPaint(framework::TF_Preview &preview, const QElapsedTimer &clock) : m_preview(preview), m_clock(clock) { }
    double seconds = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || seconds >= 0 || m_preview.ppViewer1->pageCount() == 0)
            return false;
        watched->event(event); // paint now, to time the painting too
        seconds = m_clock.nsecsElapsed() / 1e9;
        QTimer::singleShot(0, &m_preview, [this] { m_preview.close(); });
        return true;
    }

private:
    framework::TF_Preview &m_preview;
    const QElapsedTimer &m_clock;
};

double previewOnce(report::Cursor &rows)
{
    QElapsedTimer clock;
    clock.start();
    auto r = sifReport(rows);
    auto preview = framework::makeForm<framework::TF_Preview>();
    FirstPaint watch(*preview, clock);
    preview->ppViewer1->scrollBox()->widget()->installEventFilter(&watch);
    preview->Execute(r.get());
    return watch.seconds;
}

int childPreview(int rows, int products)
{
    format::current() = format::FormatSettings{};
    auto cursor = bench::shipmentRows(rows, products);
    const double first = previewOnce(*cursor);
    const double again = previewOnce(*cursor);
    std::printf("seconds=%.4f again=%.4f maxrss_kb=%ld\n", first, again, bench::peakRssKb());
    return 0;
}

struct Run
{
    double wall = 0;
    std::map<QString, double> values;
};

Run runChild(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForFinished(-1);
    Run run;
    run.wall = timer.nsecsElapsed() / 1e9;
    const QString out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    for (const QString &pair : out.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq > 0)
            run.values[pair.left(eq)] = pair.mid(eq + 1).toDouble();
    }
    if (process.exitCode() != 0 || run.values.empty())
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), qPrintable(out));
    return run;
}

struct Figures
{
    std::vector<Run> runs;
    std::vector<double> of(const QString &key) const
    {
        std::vector<double> v;
        for (const Run &r : runs)
            v.push_back(key == QLatin1String("wall") ? r.wall : r.values.count(key) ? r.values.at(key) : 0);
        std::sort(v.begin(), v.end());
        return v;
    }
    double median(const QString &key) const { return bench::median(of(key)); }
    double min(const QString &key) const
    {
        const auto v = of(key);
        return v.empty() ? 0 : v.front();
    }
};

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2)
                                       : QStringLiteral("unknown");
}

int argument(const QStringList &args, const QString &name, int fallback)
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1).toInt() : fallback;
}

int childMain(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString what = args.value(2);
    if (what == QLatin1String("pdf"))
        return childPdf(args.value(3), args.value(4).toInt(), args.value(5).toInt(), args.value(6) == "painter");
    if (what == QLatin1String("preview"))
        return childPreview(args.value(3).toInt(), args.value(4).toInt());
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
        return childMain(argc, argv);
    QCoreApplication app(argc, argv); // the parent only starts and times processes
    const QStringList args = app.arguments();
    const int rows = argument(args, QStringLiteral("--rows"), 5000);
    const int products = argument(args, QStringLiteral("--products"), 100);
    const int runs = argument(args, QStringLiteral("--runs"), 7);
    QTemporaryDir dir;
    const QString self = QCoreApplication::applicationFilePath();
    const QString python = QStringLiteral("/usr/bin/python3");
    const QString ourPdf = dir.filePath(QStringLiteral("ours.pdf"));
    const QString theirPdf = dir.filePath(QStringLiteral("reportlab.pdf"));
    const QString n = QString::number(rows);
    const QString p = QString::number(products);
    const QString writer
        = args.contains(QStringLiteral("--painter")) ? QStringLiteral("painter") : QStringLiteral("direct");

    std::printf("SIF design, %d rows in %d products, rows in memory (TableCursor); %d alternated runs each\n", rows,
        products, runs);
    const QString loadBefore = loadAverage();
    Figures ours, theirs, preview;
    for (int i = 0; i <= runs; ++i) {
        Run a = runChild(self, {QStringLiteral("--child"), QStringLiteral("pdf"), ourPdf, n, p, writer});
        Run b = runChild(python, {QStringLiteral(R206_REPORTLAB_PEER), theirPdf, n, p});
        Run c = runChild(self, {QStringLiteral("--child"), QStringLiteral("preview"), n, p});
        if (i == 0)
            continue; // warm-up
        ours.runs.push_back(a);
        theirs.runs.push_back(b);
        preview.runs.push_back(c);
    }
    const auto line = [](const char *what, const Figures &f, const QString &key, double scale, const char *unit) {
        std::printf(
            "  %-44s median %8.1f %s   min %8.1f %s\n", what, f.median(key) * scale, unit, f.min(key) * scale, unit);
    };
    std::printf("PDF, ours (%s writer, %.0f pages; layout %.0f ms of it):\n", qPrintable(writer),
        ours.median(QStringLiteral("pages")), ours.median(QStringLiteral("layout")) * 1000);
    line("rows in memory .. file closed", ours, QStringLiteral("seconds"), 1000, "ms");
    line("whole process", ours, QStringLiteral("wall"), 1000, "ms");
    line("peak RSS", ours, QStringLiteral("maxrss_kb"), 1.0 / 1024, "MB");
    std::printf("PDF, ReportLab (%.0f pages):\n", theirs.median(QStringLiteral("pages")));
    line("rows in memory .. file closed", theirs, QStringLiteral("seconds"), 1000, "ms");
    line("whole process", theirs, QStringLiteral("wall"), 1000, "ms");
    line("peak RSS", theirs, QStringLiteral("maxrss_kb"), 1.0 / 1024, "MB");
    std::printf("ours / ReportLab (medians): %.3f in process, %.3f whole process (goal <= 0.333); peak RSS goal "
                "<= 65 MB\n",
        ours.median(QStringLiteral("seconds")) / theirs.median(QStringLiteral("seconds")),
        ours.median(QStringLiteral("wall")) / theirs.median(QStringLiteral("wall")));
    std::printf("Preview, creating TF_Preview .. first page painted (offscreen):\n");
    line("first in the process", preview, QStringLiteral("seconds"), 1000, "ms");
    line("again in the same process", preview, QStringLiteral("again"), 1000, "ms");
    line("peak RSS", preview, QStringLiteral("maxrss_kb"), 1.0 / 1024, "MB");
    std::printf("goal: first page <= 500 ms\n");
    std::printf("load average before %s, after %s (2 cores)\n", qPrintable(loadBefore), qPrintable(loadAverage()));
    QFile::copy(ourPdf, QDir::temp().filePath(QStringLiteral("bench-report-pdf-ours.pdf")));
    QFile::copy(theirPdf, QDir::temp().filePath(QStringLiteral("bench-report-pdf-reportlab.pdf")));
    return 0;
}
