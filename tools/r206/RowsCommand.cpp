#include "RowsCommand.h"
#include "CommandOptions.h"
#include "ShipmentSession.h"

#include "erp/database/TabularText.h"
#include "platform/db/LongWork.h"
#include "platform/db/Query.h"

namespace r206tool {

namespace {

QString parse(const QStringList &args, ShipmentOptions &options)
{
    QMap<QString, QString> given;
    if (QString problem = parseNamedValues(args, QStringLiteral("rows"), shipmentOptionNames(), {}, given);
        !problem.isEmpty())
        return problem;
    return readShipmentOptions(given, options);
}

} // namespace

QString usage()
{
    return QStringLiteral(
        "Usage:\n"
        "  r206 rows --db DIR --company C --shipment S\n"
        "      Opens the shipment traceability report's main query for company C and shipment S and\n"
        "      prints its columns as tab-separated text, header first. It connects as the plug-in does:\n"
        "      user, password and role password from the installation settings (R206_SETTINGS, else\n"
        "      ~/.config/r206/settings.ini), then the after-connect sequence with DEFAULT COMPANY C.\n"
        "      DIR is a development database folder or a server alias of the settings.\n");
}

int rows(const QStringList &args, Streams io)
{
    ShipmentOptions options;
    return runShipmentCommand(usage(), io, parse(args, options), options, [&] {
        db::Query query;
        openShipmentRows(query, options);
        // The rows may go to the terminal the progress line is on: it steps aside.
        const db::PausedWork rowsOut;
        erp::writeTabular(io.out, query);
        io.out.flush();
        return 0;
    });
}

} // namespace r206tool
