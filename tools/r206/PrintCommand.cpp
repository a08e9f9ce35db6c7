#include "PrintCommand.h"
#include "ReportCommand.h"

#include "platform/report/PrintJob.h"
#include "platform/report/Report.h"

#include <QRegularExpression>

namespace r206tool {

namespace {

struct Options : ReportOptions
{
    report::print::Choice choice;
};

QString parse(const QStringList &args, Options &options)
{
    QMap<QString, QString> given;
    if (QString problem = parseReportOptions(args, QStringLiteral("print"), {QStringLiteral("printer")},
            {QStringLiteral("copies"), QStringLiteral("pages")}, options, given);
        !problem.isEmpty())
        return problem;
    options.choice.printerName = given.value(QStringLiteral("printer"));
    if (options.choice.printerName.isEmpty())
        return QStringLiteral("--printer needs a printer's name");
    bool ok = true;
    options.choice.copies = given.value(QStringLiteral("copies"), QStringLiteral("1")).toInt(&ok);
    if (!ok || options.choice.copies < 1 || options.choice.copies > 999)
        return QStringLiteral("--copies needs a whole number from 1 to 999");
    if (given.contains(QStringLiteral("pages"))) {
        static const QRegularExpression range(QStringLiteral("^([0-9]{1,6})(?:-([0-9]{1,6}))?$"));
        const QRegularExpressionMatch match = range.match(given.value(QStringLiteral("pages")));
        const int from = match.captured(1).toInt();
        const int to = match.captured(2).isEmpty() ? from : match.captured(2).toInt();
        if (!match.hasMatch() || from < 1 || to < from)
            return QStringLiteral("--pages needs a page N or a range N-M (1 <= N <= M)");
        options.choice.fromPage = from;
        options.choice.toPage = to;
    }
    return {};
}

} // namespace

QString printUsage()
{
    return QStringLiteral("  r206 print --db DIR --company C --shipment S ") + reportOptionsUsage()
        + QStringLiteral(
            "\n           --printer NAME [--copies N] [--pages N|N-M]\n"
            "      Sends the report, made as pdf makes it, to the print system's (CUPS) printer NAME: N copies\n"
            "      (1 by default), all pages or those given. Prints the job's number when the print system took\n"
            "      it; a missing printer or one refusing jobs: the reason on standard error, exit status 1.\n");
}

int print(const QStringList &args, Streams io)
{
    Options options;
    return runReportCommand(usage() + printUsage(), io, parse(args, options), options, [&](report::Report &design) {
        const report::PrintResult result = report::sendToPrinter(design.layout(), options.choice);
        io.out << options.choice.printerName << '-' << result.job << '\n';
        if (result.printerStopped)
            io.err << report::printerStoppedMessage(options.choice.printerName) << '\n';
        return 0;
    });
}

} // namespace r206tool
