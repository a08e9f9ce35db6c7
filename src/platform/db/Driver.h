#pragma once

#include "DbExport.h"
#include "FieldType.h"
#include "ParamList.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

namespace db {

struct ColumnInfo
{
    QString name; // as the database names it
    FieldType type = FieldType::Text;
};

// A statement's whole answer. Values are null QVariant, qint64, double, QString or QDateTime
// (dates and date-times both arrive as QDateTime).
struct ResultSet
{
    std::vector<ColumnInfo> columns;
    std::vector<std::vector<QVariant>> rows;
    qint64 rowsAffected = 0;
    bool returnsRows = false;
};

// Bound values by parameter name (no colon). Names match without regard to case.
using Bindings = std::vector<std::pair<QString, QVariant>>;

// One open connection of a driver. Throws DatabaseError on any failure and stays usable after it.
class DB_EXPORT DriverConnection
{
public:
    virtual ~DriverConnection();
    virtual ResultSet execute(const QString &sql, const Bindings &bindings) = 0;
    // True once the link to the server is known to be gone; nothing more can run on it.
    virtual bool lost() const { return false; }
};

class DB_EXPORT Driver
{
public:
    virtual ~Driver();
    virtual QString name() const = 0;
    // Logs in with the component's parameter list. Throws DatabaseError when it cannot.
    virtual std::unique_ptr<DriverConnection> connect(const ParamList &params) = 0;
};

// Drivers by name, matched without regard to case. The embedded engine registers itself as "ORACLE"
// unless another driver took that name first.
DB_EXPORT void registerDriver(std::shared_ptr<Driver> driver);
DB_EXPORT std::shared_ptr<Driver> findDriver(const QString &name);

} // namespace db
