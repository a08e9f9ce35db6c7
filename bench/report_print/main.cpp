// bench-report-print --printer NAME [--rows N] [--products P] [--runs R]
// Times what "Imprime" waits for after the print dialog: the SIF design of N rows (5,000 by default,
// in 100 products, from an in-memory cursor as bench-report-pdf makes them) laid out, written as PDF
// and handed to the print system's queue NAME, until the print system has taken the job. The print
// server is the environment's (CUPS_SERVER): point it at a private cupsd with a queue that writes
// files, never at a real printer.
#include "bench/common/Stats.h"
#include "bench/report_pdf/BenchRows.h"
#include "platform/format/FormatSettings.h"
#include "platform/report/PrintJob.h"
#include "platform/report/Report.h"
#include "reports/r206/R206Designs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto option = [&args](const char *name, const QString &fallback) {
        const qsizetype i = args.indexOf(QLatin1String(name));
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
    };
    const QString printer = option("--printer", QString());
    if (printer.isEmpty()) {
        std::fprintf(stderr, "usage: bench-report-print --printer NAME [--rows N] [--products P] [--runs R]\n");
        return 2;
    }
    const int rows = option("--rows", QStringLiteral("5000")).toInt();
    const int products = option("--products", QStringLiteral("100")).toInt();
    const int runs = option("--runs", QStringLiteral("5")).toInt();

    format::current() = format::FormatSettings{};
    std::vector<double> seconds;
    std::size_t pages = 0;
    for (int run = 0; run < runs; ++run) {
        auto cursor = bench::shipmentRows(rows, products);
        std::unique_ptr<report::Report> design(r206::createRelatorio(nullptr));
        design->setCursor(cursor.get());
        r206::numberProductHeadings(*design, QStringLiteral("ppLabelProduto"));
        report::print::Choice choice;
        choice.printerName = printer;
        QElapsedTimer clock;
        clock.start();
        report::Document document = design->layout();
        pages = document.pages.size();
        const report::PrintResult result = report::sendToPrinter(std::move(document), choice);
        seconds.push_back(double(clock.nsecsElapsed()) / 1e9);
        std::printf("run %d: job %d, %.3f s\n", run + 1, result.job, seconds.back());
    }
    std::printf("%d rows, %zu pages, layout to job taken: median %.3f s, min %.3f s, peak RSS %ld KB\n", rows, pages,
        bench::median(seconds), *std::min_element(seconds.begin(), seconds.end()), bench::peakRssKb());
    return 0;
}
