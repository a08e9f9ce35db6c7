#pragma once

#include "CommandOptions.h"
#include "RowsCommand.h"

#include <QDate>
#include <QMap>
#include <functional>

namespace db {
class Database;
}
namespace report {
class Report;
}
namespace r206 {
class EmbarqueReport;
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

// Connects `database` (made before `embarque`, so it outlives the report's query) as the plug-in and
// prepares the design as the window does. Returns nullptr, with the
// window's message written to io.err, when there is nothing to print. Throws as connectAsPlugin does.
report::Report *prepareReport(db::Database &database, r206::EmbarqueReport &embarque, const ReportOptions &options, Streams io);

// Runs `work` and turns the errors of connecting and printing into a message and status 1.
int reportErrors(Streams io, const std::function<int()> &work);

// The usage lines of the window's inputs.
QString reportOptionsUsage();

} // namespace r206tool
