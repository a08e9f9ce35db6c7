#pragma once

#include "CommandOptions.h"
#include "tools/common/CommandRunner.h"

#include <QString>
#include <functional>

namespace db {
class Query;
} // namespace db

// What the commands share: the frame with the connection the plug-in makes, and the report's main query.
namespace r206tool {

// When reading the arguments into `options` found no problem, a connection as the plug-in makes it
// (DIR, the installation's settings, the after-connect sequence for the company) stands under the
// database's name while `run` works. Wrong usage prints `usage`; errors are said as the frame says them.
int runShipmentCommand(const QString &usage, toolframe::Streams io, const QString &problem,
    const ShipmentOptions &options, const std::function<int()> &run);

// The main query of the shipment traceability report for the options' company and shipment, open.
void openShipmentRows(db::Query &query, const ShipmentOptions &options);

} // namespace r206tool
