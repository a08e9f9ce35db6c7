#include "CommandOptions.h"

#include <optional>

namespace r206tool {

namespace {

std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

QString parseNamedValues(const QStringList &args, const QString &command, const QStringList &required,
                         const QStringList &optional, QMap<QString, QString> &given)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const QString name = arg.startsWith(QLatin1String("--")) ? arg.mid(2) : QString();
        if (!required.contains(name) && !optional.contains(name))
            return arg.startsWith(QLatin1String("--")) ? QStringLiteral("unknown option %1").arg(arg)
                                                       : QStringLiteral("unexpected argument %1").arg(arg);
        if (i + 1 >= args.size())
            return QStringLiteral("%1 needs a value").arg(arg);
        if (given.contains(name))
            return QStringLiteral("%1 given twice").arg(arg);
        given.insert(name, args.at(++i));
    }
    for (const QString &name : required)
        if (!given.contains(name))
            return QStringLiteral("%1 needs --%2").arg(command, name);
    return {};
}

QString readShipmentOptions(const QMap<QString, QString> &given, ShipmentOptions &options)
{
    const std::optional<qint64> company = wholeNumber(given.value(QStringLiteral("company")));
    const std::optional<qint64> shipment = wholeNumber(given.value(QStringLiteral("shipment")));
    if (!company)
        return QStringLiteral("--company needs a whole number");
    if (!shipment)
        return QStringLiteral("--shipment needs a whole number");
    options.database = given.value(QStringLiteral("db"));
    options.company = *company;
    options.shipment = *shipment;
    return {};
}

} // namespace r206tool
