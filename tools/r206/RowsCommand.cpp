#include "RowsCommand.h"
#include "ShipmentSession.h"

#include "erp/database/TabularText.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/settings/InstallationSettings.h"

#include <QMap>
#include <optional>

namespace r206tool {

namespace {

struct Options
{
    QString database;
    qint64 company = 0;
    qint64 shipment = 0;
};

std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// "--name value" for exactly the three options, each once. Returns the problem, empty when none.
QString parse(const QStringList &args, Options &options)
{
    const QStringList names = {QStringLiteral("db"), QStringLiteral("company"), QStringLiteral("shipment")};
    QMap<QString, QString> given;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const QString name = arg.startsWith(QLatin1String("--")) ? arg.mid(2) : QString();
        if (!names.contains(name))
            return arg.startsWith(QLatin1String("--")) ? QStringLiteral("unknown option %1").arg(arg)
                                                       : QStringLiteral("unexpected argument %1").arg(arg);
        if (i + 1 >= args.size())
            return QStringLiteral("%1 needs a value").arg(arg);
        if (given.contains(name))
            return QStringLiteral("%1 given twice").arg(arg);
        given.insert(name, args.at(++i));
    }
    for (const QString &name : names)
        if (!given.contains(name))
            return QStringLiteral("rows needs --%1").arg(name);
    options.database = given.value(QStringLiteral("db"));
    const std::optional<qint64> company = wholeNumber(given.value(QStringLiteral("company")));
    const std::optional<qint64> shipment = wholeNumber(given.value(QStringLiteral("shipment")));
    if (!company)
        return QStringLiteral("--company needs a whole number");
    if (!shipment)
        return QStringLiteral("--shipment needs a whole number");
    options.company = *company;
    options.shipment = *shipment;
    return {};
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
    Options options;
    if (const QString problem = parse(args, options); !problem.isEmpty()) {
        io.err << "r206: " << problem << "\n\n" << usage();
        return 2;
    }
    try {
        db::Database database;
        connectAsPlugin(database, options.database, options.company);
        db::Query query;
        openShipmentRows(query, database, options.company, options.shipment);
        erp::writeTabular(io.out, query);
        io.out.flush();
        return 0;
    } catch (const settings::SettingsError &error) {
        io.err << "r206: " << error.message() << '\n';
    } catch (const db::DatabaseError &error) {
        io.err << error.message() << '\n';
    }
    return 1;
}

} // namespace r206tool
