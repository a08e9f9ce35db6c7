#include "PdfCommand.h"
#include "CommandOptions.h"
#include "ShipmentSession.h"

#include "platform/format/FormatSettings.h"
#include "platform/report/Report.h"
#include "reports/r206/EmbarqueReport.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace r206tool {

namespace {

struct Options : ShipmentOptions
{
    r206::PrintModel model = r206::PrintModel::Sif;
    QString number;
    QDate issued;
    QString certificate;
    QString out;
};

// The text boxes of the window take at most 25 characters.
constexpr int textBoxLength = 25;

// "--name value" for the known options, each once. Returns the problem, empty when none.
QString parse(const QStringList &args, Options &options)
{
    QMap<QString, QString> given;
    const QStringList required = shipmentOptionNames() + QStringList{QStringLiteral("out")};
    const QStringList optional = {QStringLiteral("model"), QStringLiteral("number"), QStringLiteral("issued"),
                                  QStringLiteral("certificate")};
    if (QString problem = parseNamedValues(args, QStringLiteral("pdf"), required, optional, given); !problem.isEmpty())
        return problem;
    if (QString problem = readShipmentOptions(given, options); !problem.isEmpty())
        return problem;
    options.out = given.value(QStringLiteral("out"));

    const QString model = given.value(QStringLiteral("model"), QStringLiteral("sif"));
    if (model == QLatin1String("sif"))
        options.model = r206::PrintModel::Sif;
    else if (model == QLatin1String("conferencia"))
        options.model = r206::PrintModel::Conferencia;
    else
        return QStringLiteral("--model is sif or conferencia");

    if (given.contains(QStringLiteral("issued"))) {
        options.issued = QDate::fromString(given.value(QStringLiteral("issued")), QStringLiteral("dd/MM/yyyy"));
        if (!options.issued.isValid())
            return QStringLiteral("--issued needs a date DD/MM/YYYY");
    }
    options.number = given.value(QStringLiteral("number"));
    options.certificate = given.value(QStringLiteral("certificate"));
    if (options.number.size() > textBoxLength)
        return QStringLiteral("--number takes at most %1 characters").arg(textBoxLength);
    if (options.certificate.size() > textBoxLength)
        return QStringLiteral("--certificate takes at most %1 characters").arg(textBoxLength);
    return {};
}

// The engine's PDF output writes beside the target and renames over it when complete, so the
// target is either the old file or the whole new one.
void writeAtomically(report::Report &design, const QString &target)
{
    design.setDeviceType(QStringLiteral("PDFFile"));
    design.setTextFileName(QFileInfo(target).absoluteFilePath());
    design.print();
}

r206::PrintRequest printRequest(const Options &options)
{
    r206::PrintRequest request;
    request.model = options.model;
    request.empresa = double(options.company);
    request.romaneio = double(options.shipment);
    request.rastreabilidade = options.number;
    request.dataEmissao = options.issued.isValid()
        ? format::formatDateTime(format::current().shortDateFormat, QDateTime(options.issued, QTime(0, 0)))
        : QString();
    request.certificado = options.certificate;
    return request;
}

} // namespace

QString pdfUsage()
{
    return QStringLiteral(
        "  r206 pdf --db DIR --company C --shipment S [--model sif|conferencia] [--number TEXT]\n"
        "           [--issued DD/MM/YYYY] [--certificate TEXT] --out FILE\n"
        "      Writes the shipment traceability report of company C and shipment S to the PDF FILE, as the\n"
        "      report window prints it: model SIF (default) or Conferência, the report number, issue date\n"
        "      and certificate number in the SIF captions (at most 25 characters each). Connects as rows\n"
        "      does. Nothing to print: the window's message on standard error, exit status 1, no file.\n");
}

int pdf(const QStringList &args, Streams io)
{
    Options options;
    format::current().shortDateFormat = QStringLiteral("dd/mm/yyyy"); // as the plug-in sets it at load
    return runShipmentCommand(usage() + pdfUsage(), io, parse(args, options), options, [&] {
        const r206::PrintRequest request = printRequest(options);
        r206::EmbarqueReport report;
        report::Report *design = report.prepare(request);
        if (report.empty()) {
            io.err << QString::fromUtf8(r206::kNoDataMessage) << '\n';
            return 1;
        }
        writeAtomically(*design, options.out);
        return 0;
    });
}

} // namespace r206tool
