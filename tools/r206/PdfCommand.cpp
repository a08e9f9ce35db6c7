#include "PdfCommand.h"
#include "ReportCommand.h"

#include "platform/report/Report.h"

#include <QFileInfo>

namespace r206tool {

namespace {

struct Options : ReportOptions
{
    QString out;
    bool archival = false;
};

QString parse(QStringList args, Options &options)
{
    options.archival = args.removeAll(QStringLiteral("--archival")) > 0;
    QMap<QString, QString> given;
    if (QString problem = parseReportOptions(args, QStringLiteral("pdf"), {QStringLiteral("out")}, {}, options, given);
        !problem.isEmpty())
        return problem;
    options.out = given.value(QStringLiteral("out"));
    return {};
}

// The engine's PDF output writes beside the target and renames over it when complete, so the
// target is either the old file or the whole new one.
void writeAtomically(report::Report &design, const QString &target, bool archival)
{
    design.setPdfForm(archival ? report::PdfForm::Archival : report::PdfForm::Plain);
    design.setDeviceType(QStringLiteral("PDFFile"));
    design.setTextFileName(QFileInfo(target).absoluteFilePath());
    design.print();
}

} // namespace

QString pdfUsage()
{
    return QStringLiteral("  r206 pdf --db DIR --company C --shipment S ") + reportOptionsUsage()
        + QStringLiteral(
            "\n           [--archival] --out FILE\n"
            "      Writes the shipment traceability report of company C and shipment S to the PDF FILE, as the\n"
            "      report window prints it: model SIF (default) or Conferência, the report number, issue date\n"
            "      and certificate number in the SIF captions (at most 25 characters each). Connects as rows\n"
            "      does. --archival writes the archival form (PDF/A-2b: sRGB output intent, XMP metadata).\n"
            "      Nothing to print: the window's message on standard error, exit status 1, no file.\n");
}

int pdf(const QStringList &args, Streams io)
{
    Options options;
    return runReportCommand(usage() + pdfUsage(), io, parse(args, options), options, [&](report::Report &design) {
        writeAtomically(design, options.out, options.archival);
        for (const QString &warning : design.printWarnings())
            io.err << "r206: warning: " << warning << '\n';
        return 0;
    });
}

} // namespace r206tool
