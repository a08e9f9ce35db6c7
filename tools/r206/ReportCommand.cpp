#include "ReportCommand.h"
#include "ShipmentSession.h"

#include "platform/format/FormatSettings.h"
#include "reports/r206/EmbarqueReport.h"

#include <QDateTime>

namespace r206tool {

namespace {
// The text boxes of the window take at most 25 characters.
constexpr int textBoxLength = 25;
} // namespace

QString parseReportOptions(const QStringList &args, const QString &command, const QStringList &required,
    const QStringList &optional, ReportOptions &options, QMap<QString, QString> &given)
{
    const QStringList allRequired = shipmentOptionNames() + required;
    const QStringList allOptional = QStringList{QStringLiteral("model"), QStringLiteral("number"),
                                        QStringLiteral("issued"), QStringLiteral("certificate")}
        + optional;
    if (QString problem = parseNamedValues(args, command, allRequired, allOptional, given); !problem.isEmpty())
        return problem;
    if (QString problem = readShipmentOptions(given, options); !problem.isEmpty())
        return problem;

    const QString model = given.value(QStringLiteral("model"), QStringLiteral("sif"));
    if (model != QLatin1String("sif") && model != QLatin1String("conferencia"))
        return QStringLiteral("--model is sif or conferencia");
    options.conferencia = model == QLatin1String("conferencia");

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

namespace {
r206::PrintRequest printRequest(const ReportOptions &options)
{
    r206::PrintRequest request;
    request.model = options.conferencia ? r206::PrintModel::Conferencia : r206::PrintModel::Sif;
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

int runReportCommand(const QString &usage, Streams io, const QString &problem, const ReportOptions &options,
    const std::function<int(report::Report &design)> &use)
{
    format::current().shortDateFormat = QStringLiteral("dd/mm/yyyy"); // as the plug-in sets it at load
    return runShipmentCommand(usage, io, problem, options, [&] {
        // Made after the connection, so the connection outlives the report's query.
        r206::EmbarqueReport embarque;
        report::Report *design = embarque.prepare(printRequest(options));
        if (embarque.empty()) {
            io.err << QString::fromUtf8(r206::kNoDataMessage) << '\n';
            return 1;
        }
        return use(*design);
    });
}

QString reportOptionsUsage()
{
    return QStringLiteral("[--model sif|conferencia] [--number TEXT] [--issued DD/MM/YYYY] [--certificate TEXT]");
}

} // namespace r206tool
