#include "XlsxCommand.h"
#include "CommandOptions.h"
#include "ShipmentSession.h"

#include "framework/QueryToSheet.h"
#include "platform/db/LongWork.h"
#include "platform/db/Query.h"
#include "platform/sheet/Workbook.h"

namespace r206tool {

namespace {

struct Options : ShipmentOptions
{
    QString out;
};

QString parse(const QStringList &args, Options &options)
{
    QMap<QString, QString> given;
    const QStringList required = shipmentOptionNames() + QStringList{QStringLiteral("out")};
    if (QString problem = parseNamedValues(args, QStringLiteral("xlsx"), required, {}, given); !problem.isEmpty())
        return problem;
    if (QString problem = readShipmentOptions(given, options); !problem.isEmpty())
        return problem;
    options.out = given.value(QStringLiteral("out"));
    if (options.out.isEmpty())
        return QStringLiteral("--out needs a file name");
    return {};
}

} // namespace

QString xlsxUsage()
{
    return QStringLiteral(
        "  r206 xlsx --db DIR --company C --shipment S --out FILE\n"
        "      The same rows as an Excel 2007 workbook FILE: worksheet \"Relatório\", the column names in\n"
        "      row 1, numbers as numbers, dates as dates. FILE is replaced only once the new one is\n"
        "      complete; on failure it is left as it was.\n");
}

int xlsx(const QStringList &args, Streams io)
{
    Options options;
    return runShipmentCommand(usage() + xlsxUsage(), io, parse(args, options), options, [&] {
        db::Query query;
        openShipmentRows(query, options);
        sheet::Workbook workbook;
        workbook.sheet(0).setName(QStringLiteral("Relatório"));
        framework::writeQueryRows(query, workbook.sheet(0));
        workbook.setFileName(options.out);
        workbook.save([] { db::reportWork("Gravando o arquivo"); });
        return 0;
    });
}

} // namespace r206tool
