#include "XlsxCommand.h"
#include "ShipmentSession.h"

#include "framework/QueryToSheet.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/settings/InstallationSettings.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/Workbook.h"

#include <QMap>

namespace r206tool {

namespace {

struct Options
{
    QString database;
    qint64 company = 0;
    qint64 shipment = 0;
    QString out;
};

// "--name value" for exactly the four options, each once. Returns the problem, empty when none.
QString parse(const QStringList &args, Options &options)
{
    const QStringList names = {
        QStringLiteral("db"), QStringLiteral("company"), QStringLiteral("shipment"), QStringLiteral("out")};
    QMap<QString, QString> given;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const QString name = arg.startsWith(QLatin1String("--")) ? arg.mid(2) : QString();
        if (!names.contains(name))
            return QStringLiteral("unexpected argument %1").arg(arg);
        if (i + 1 >= args.size())
            return QStringLiteral("%1 needs a value").arg(arg);
        if (given.contains(name))
            return QStringLiteral("%1 given twice").arg(arg);
        given.insert(name, args.at(++i));
    }
    for (const QString &name : names)
        if (!given.contains(name))
            return QStringLiteral("xlsx needs --%1").arg(name);
    bool companyOk = false;
    bool shipmentOk = false;
    options.database = given.value(QStringLiteral("db"));
    options.company = given.value(QStringLiteral("company")).toLongLong(&companyOk);
    options.shipment = given.value(QStringLiteral("shipment")).toLongLong(&shipmentOk);
    options.out = given.value(QStringLiteral("out"));
    if (!companyOk)
        return QStringLiteral("--company needs a whole number");
    if (!shipmentOk)
        return QStringLiteral("--shipment needs a whole number");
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
    if (const QString problem = parse(args, options); !problem.isEmpty()) {
        io.err << "r206: " << problem << "\n\n" << usage() << xlsxUsage();
        return 2;
    }
    try {
        db::Database database;
        connectAsPlugin(database, options.database, options.company);
        db::Query query;
        openShipmentRows(query, database, options.company, options.shipment);

        sheet::Workbook workbook;
        workbook.sheet(0).setName(QStringLiteral("Relatório"));
        framework::writeQueryRows(query, workbook.sheet(0));
        workbook.setFileName(options.out);
        workbook.save();
        return 0;
    } catch (const settings::SettingsError &error) {
        io.err << "r206: " << error.message() << '\n';
    } catch (const db::DatabaseError &error) {
        io.err << error.message() << '\n';
    } catch (const sheet::SheetError &error) {
        io.err << "r206: " << error.message() << '\n';
    }
    return 1;
}

} // namespace r206tool
