#pragma once

#include "erp/database/Generator.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The arguments of the erp-db commands, read before anything runs. Each parse returns the problem
// with the arguments, empty when none.
namespace erpdb {

struct InitArgs
{
    QString dir;
    QString seedName;
    // --server: the database is made on a PostgreSQL server instead of in a folder.
    std::optional<QString> server;
    QString database;
    QString alias;
    QString from;
};

struct GenerateArgs
{
    QString place;
    erp::BulkShipments bulk;
};

// One statement of `erp-db sql` with where it runs and what is bound to it.
struct Statement
{
    QString place;
    QString text;
    QString defaultCompany = QStringLiteral("1");
    QList<std::pair<QString, QString>> bindings;
};

QString parseInit(const QStringList &args, InitArgs &init);
QString parseGenerate(const QStringList &args, GenerateArgs &generate);
QString parseStatement(const QStringList &args, Statement &statement);

} // namespace erpdb
