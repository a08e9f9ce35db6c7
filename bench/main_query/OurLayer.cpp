/*
 * Times the report's main query through the db layer, and separately the translation of that query
 * to SQLite. The caller keeps the connection that connectLikeThePlugin returns and hands it to
 * runMainQuery, so several runs can share it. Each run goes through the rows twice: a timed pass
 * over every field, then an untimed one that fills the RowDigest used to compare results.
 * measureTranslation needs no such connection: it reads column types from the schema files through
 * a bare SQLite handle and gives them to a translator of its own.
 */
#include "OurLayer.h"

#include "erp/database/DevDatabase.h"
#include "erp/database/TabularText.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/sqlite/oracle/CatalogDictionary.h"
#include "platform/settings/InstallationSettings.h"
#include "reports/r206/R206Queries.h"
#include "session/DatabaseName.h"
#include "session/OwnConnection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <algorithm>
#include <ctime>
#include <sqlite3.h>
#include <vector>

std::unique_ptr<db::Database> connectLikeThePlugin(const QString &folder, qint64 company, const QString &name)
{
    erp::installDevelopmentDatabase();
    const settings::InstallationSettings installation = settings::InstallationSettings::load();
    // Owned from the start, so an exception while configuring or opening releases the component.
    auto database = std::make_unique<db::Database>();
    database->setDatabaseName(name);
    session::configureOwnConnection(*database, folder, installation, QString::number(company));
    database->open();
    return database;
}

namespace {
// The process's processor time (user + sys on POSIX systems).
double cpuMilliseconds()
{
    // clock() counts in units of 1/CLOCKS_PER_SEC: with POSIX's 1000000, 250000 ticks make 250 ms.
    // Only the difference between two readings is of use.
    return double(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}
} // namespace

LayerRun runMainQuery(db::Database &database, qint64 company, qint64 shipment)
{
    LayerRun run;
    db::Query query;
    query.setDatabase(&database);
    query.sql() = r206::relatorioEmbarqueSql();

    // Both clocks start before the query opens, so opening counts as well as fetching.
    const double cpuStart = cpuMilliseconds();
    QElapsedTimer timer;
    timer.start();
    r206::openRelatorioEmbarque(query, double(company), double(shipment));
    // Counting the values that are not null gives the reads a use: the total is checked once the
    // clocks are read.
    qint64 present = 0;
    for (query.first(); !query.eof(); query.next())
        for (int i = 0; i < query.fieldCount(); ++i)
            present += query.field(i).value().isNull() ? 0 : 1;
    run.milliseconds = double(timer.nsecsElapsed()) / 1e6;
    run.cpuMilliseconds = cpuMilliseconds() - cpuStart;
    // No rows at all also leaves the count at 0, so isEmpty() tells the cases apart: an empty
    // result is accepted and gives an empty digest, rows without a single value are an error.
    if (present == 0 && !query.isEmpty())
        throw db::DatabaseError(QStringLiteral("every field was null"));

    // Looked up once and read again on each row, which relies on the query keeping the same Field
    // objects while its cursor moves.
    db::Field &product = query.fieldByName(QStringLiteral("CODIGO_PRODUTO"));
    db::Field &traceability = query.fieldByName(QStringLiteral("RASTREABILIDADE"));
    db::Field &boning = query.fieldByName(QStringLiteral("DATA_DESOSSA"));
    db::Field &lot = query.fieldByName(QStringLiteral("LOTE"));
    db::Field &boxes = query.fieldByName(QStringLiteral("QUANTIDADE_CAIXA"));
    db::Field &gross = query.fieldByName(QStringLiteral("PESO_BRUTO"));
    db::Field &net = query.fieldByName(QStringLiteral("PESO"));
    // Building the key texts stays out of the timing. first() brings the cursor back from the end
    // where the timed pass left it. The texts go into the keys, so they must come out exactly as
    // on the side they are compared with.
    for (query.first(); !query.eof(); query.next())
        run.digest.add(erp::valueText(product.value(), product.dataType()), traceability.value().toString(),
            boning.value().toString(), erp::valueText(lot.value(), lot.dataType()), boxes.asInteger(), gross.asFloat(),
            net.asFloat());
    // Sorts the keys, so it comes after the last add() and before any comparison.
    run.digest.finish();
    return run;
}

namespace {

// The folder's schema files attached to a bare connection, for the translator's type lookups.
class SchemaReader
{
public:
    explicit SchemaReader(const QString &folder)
    {
        // The main database is an empty one in memory; the files are attached beside it, each
        // under its own schema name.
        sqlite3_open(":memory:", &m_db);
        for (const QString &file : QDir(folder).entryList({QStringLiteral("*.db")}, QDir::Files)) {
            // A file sales.db is attached as schema sales. Quotes in the path are doubled to stay
            // inside the literal, and the two-argument arg() fills both places in one pass, so a
            // %2 within the path is left alone.
            const QString sql = QStringLiteral("ATTACH DATABASE '%1' AS %2")
                                    .arg(QDir(folder).filePath(file).replace(QLatin1Char('\''), QStringLiteral("''")),
                                        file.chopped(3));
            sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        }
    }
    ~SchemaReader() { sqlite3_close(m_db); }
    // A copy would close the same handle a second time.
    SchemaReader(const SchemaReader &) = delete;
    SchemaReader &operator=(const SchemaReader &) = delete;

    // Asks SQLite for the table's columns and gives their names and types in table order. A table
    // or schema that SQLite does not know gives an empty list, not an error.
    std::vector<std::pair<QString, db::FieldType>> columns(const QString &schema, const QString &table)
    {
        std::vector<std::pair<QString, db::FieldType>> result;
        // Without a schema there is no prefix, and SQLite looks for the table in all attached
        // databases.
        const QString prefix = schema.isEmpty() ? QString() : schema.toLower() + QLatin1Char('.');
        const QByteArray sql
            = (QStringLiteral("PRAGMA ") + prefix + QStringLiteral("table_info(") + table.toLower() + QLatin1Char(')'))
                  .toUtf8();
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const QString declared
                    = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2)));
                // Prefixes are compared because a declared type can carry a size: NUMBER(10,2)
                // becomes Float. The comparison minds case, and whatever matches neither prefix,
                // even a column declared without a type, is Text.
                const db::FieldType type = declared.startsWith(QLatin1String("DATE")) ? db::FieldType::Date
                    : declared.startsWith(QLatin1String("NUMBER"))                    ? db::FieldType::Float
                                                                                      : db::FieldType::Text;
                result.emplace_back(
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1))), type);
            }
        }
        // Does nothing when the prepare failed and stmt is still null.
        sqlite3_finalize(stmt);
        return result;
    }

private:
    sqlite3 *m_db = nullptr;
};

} // namespace

TranslationCost measureTranslation(const QString &folder)
{
    SchemaReader schema(folder);
    // Cached per table, as a connection caches them.
    QHash<QString, std::vector<std::pair<QString, db::FieldType>>> known;
    const auto tableColumns = [&](const QString &s, const QString &t) {
        const QString key = (s + QLatin1Char('.') + t).toUpper();
        // An empty list is stored too, so an unknown table is looked up only once.
        if (!known.contains(key))
            known.insert(key, schema.columns(s, t));
        return known.value(key);
    };
    const auto columnType = [&](const QString &s, const QString &t, const QString &c) {
        for (const auto &[name, type] : tableColumns(s, t))
            if (name.compare(c, Qt::CaseInsensitive) == 0)
                return type;
        // Unknown means no such column, while a column of an unrecognised type is Text.
        return db::FieldType::Unknown;
    };

    const QString text = r206::relatorioEmbarqueSql().join(QLatin1Char('\n'));
    TranslationCost cost;
    // Both lambdas refer to schema and known, which are declared earlier and so outlive the
    // translator.
    const auto translatorOwner = db::sqlite::oracle::makeTranslator(columnType, tableColumns);
    db::oracle::Translator &translator = *translatorOwner;
    // The files are attached by now, but known is still empty, so the column lookups made by the
    // first translation count in its time.
    QElapsedTimer timer;
    timer.start();
    const auto first = translator.translate(text);
    cost.firstMilliseconds = double(timer.nsecsElapsed()) / 1e6;
    cost.sqlite = first->statements.empty() ? QString() : first->statements.back();

    std::vector<double> cached;
    for (int i = 0; i < 101; ++i) {
        timer.restart();
        // A repeat has to give the first result again, or the cached time would measure something
        // else. The check comes after the clock is read and adds nothing to it.
        const auto again = translator.translate(text);
        cached.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (again != first)
            throw db::DatabaseError(QStringLiteral("the translation was not cached"));
    }
    std::sort(cached.begin(), cached.end());
    // With 101 sorted values, index 50 is the exact middle, with 50 on either side.
    cost.cachedMilliseconds = cached[cached.size() / 2];
    return cost;
}
