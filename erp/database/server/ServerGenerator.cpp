#include "ServerDatabase.h"

#include "../Generator.h"
#include "../Schema.h"
#include "ServerSql.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/odbc/OdbcConnection.h"
#include "platform/db/sqlite/Connection.h"
#include "platform/db/sqlite/Statement.h"

#include <QDateTime>
#include <QTemporaryDir>

namespace erp::server {

namespace {
using db::odbc::OdbcConnection;

bool isGenerated(const QString &schema, const QString &table)
{
    const QString name = schema + QLatin1Char('.') + table;
    return std::any_of(std::begin(generatedTables), std::end(generatedTables),
        [&](const GeneratedTable &generated) { return name.compare(QLatin1String(generated.table), Qt::CaseInsensitive) == 0; });
}

// A server value as the embedded database stores it: dates as ISO text, midnight without a time.
QVariant storedValue(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime when = value.toDateTime();
        return when.time() == QTime(0, 0) ? when.date().toString(Qt::ISODate)
                                           : when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    return value;
}

// The server's rows of one table in place of the same table's rows in the embedded database `to`.
void copyTableFromServer(OdbcConnection &from, sqlite3 *to, const QString &schema, const QString &table)
{
    db::sqlite::exec(to, QStringLiteral("DELETE FROM %1.%2").arg(schema, table));
    QStringList columns;
    {
        db::sqlite::Statement info(to, QStringLiteral("SELECT name FROM pragma_table_info(?1, ?2)"));
        info.bind(1, table).bind(2, schema);
        while (info.step())
            columns << info.text(0);
    }
    QStringList places;
    for (int c = 1; c <= columns.size(); ++c)
        places << QStringLiteral("?%1").arg(c);
    const db::ResultSet rows = from.executeNative(
        QStringLiteral("SELECT %1 FROM %2.%3").arg(columns.join(QStringLiteral(", ")), schema, table));
    db::sqlite::Statement insert(to, QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)")
                                         .arg(schema, table, columns.join(QStringLiteral(", ")), places.join(QStringLiteral(", "))));
    for (const auto &row : rows.rows) {
        for (int c = 0; c < columns.size(); ++c)
            insert.bind(c + 1, storedValue(row.at(c)));
        insert.run();
    }
}
} // namespace

ShipmentRef generateOnServer(OdbcConnection &server, BulkShipments bulk, const Credentials &credentials)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        throw db::DatabaseError(QStringLiteral("Cannot create a temporary folder for the generated shipments"));
    const QString dir = folder.filePath(QStringLiteral("db"));
    Credentials light = credentials;
    light.kdfIterations = 1; // a private copy, gone with the call
    createDatabase(dir, Seed::None, light);
    db::sqlite::Connection scratch(dir + QStringLiteral("/main.sqlite"));
    attachSchemas(scratch, dir);

    // The server's other rows (companies, products, clients...) are what the shipments pick from.
    for (const QString &schema : schemaNames())
        for (const QString &table : tablesOf(scratch, schema))
            if (!isGenerated(schema, table) && table != QLatin1String("credencial"))
                copyTableFromServer(server, scratch, schema, table);
    for (const GeneratedTable &generated : generatedTables) {
        const db::ResultSet highest = server.executeNative(
            QStringLiteral("SELECT max(%1) FROM %2").arg(QLatin1String(generated.key), QLatin1String(generated.table)));
        const QVariant key = highest.rows.empty() ? QVariant() : highest.rows.front().front();
        if (!key.isNull())
            bulk.keysFrom.insert(QLatin1String(generated.table), key.toLongLong() + 1);
    }
    if (!bulk.lastDeparture.isValid())
        bulk.lastDeparture = QDate::currentDate();
    const ShipmentRef last = generateShipments(scratch, bulk, credentials.user);

    // All of them or none.
    server.startTransaction();
    try {
        for (const GeneratedTable &generated : generatedTables) {
            const QString name = QLatin1String(generated.table);
            copyTable(scratch, server, name.section(QLatin1Char('.'), 0, 0), name.section(QLatin1Char('.'), 1));
        }
        server.commit();
    } catch (...) {
        try {
            server.rollback();
        } catch (const db::DatabaseError &) {
            // The first error is the one to report; an uncommitted transaction ends with the connection.
        }
        throw;
    }
    return last;
}

} // namespace erp::server
