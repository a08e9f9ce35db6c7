#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The options every r206 command reads the same way.
namespace r206tool {

// "--name value" pairs, each name once. Keeps what was given in `given`; returns the problem, empty
// when none. `command` names the command in the message for a missing required option.
QString parseNamedValues(const QStringList &args, const QString &command, const QStringList &required,
                         const QStringList &optional, QMap<QString, QString> &given);

// --db, --company and --shipment, which every command takes.
struct ShipmentOptions
{
    QString database;
    qint64 company = 0;
    qint64 shipment = 0;
};

inline const QStringList &shipmentOptionNames()
{
    static const QStringList names = {QStringLiteral("db"), QStringLiteral("company"), QStringLiteral("shipment")};
    return names;
}

// Reads the three from what parseNamedValues kept. Returns the problem, empty when none.
QString readShipmentOptions(const QMap<QString, QString> &given, ShipmentOptions &options);

} // namespace r206tool
