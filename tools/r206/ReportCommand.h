#pragma once

#include "CommandOptions.h"
#include "RowsCommand.h"

#include <QDate>
#include <QMap>
#include <functional>

namespace report {
class Report;
}

// What `r206 pdf` and `r206 print` share: the window's inputs as options, and the report made from them.
namespace r206tool {

struct ReportOptions : ShipmentOptions
{
    bool conferencia = false;
    QString number;
    QDate issued;
    QString certificate;
};

// The shipment and the window's inputs (--model, --number, --issued, --certificate) besides the
// command's own options, which stay in `given`. Returns the problem, empty when none.
QString parseReportOptions(const QStringList &args, const QString &command, const QStringList &required,
    const QStringList &optional, ReportOptions &options, QMap<QString, QString> &given);

// When reading the arguments found no problem (`problem` empty), connects as the plug-in does,
// prepares the design as the window does and hands it to `use`, whose status it returns. Nothing to
// print: the window's message on io.err and status 1. Wrong usage and errors as runShipmentCommand.
int runReportCommand(const QString &usage, Streams io, const QString &problem, const ReportOptions &options,
    const std::function<int(report::Report &design)> &use);

// The usage lines of the window's inputs.
QString reportOptionsUsage();

} // namespace r206tool
