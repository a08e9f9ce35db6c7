// bench-dialect [--rows N] [--runs N]
// The Oracle dialect's built-ins: (1) the translation of a statement calling ten of them, on a fresh
// translator (first) and again on the same one (cached); (2) the cost per row of MONTHS_BETWEEN and
// of TO_CHAR(date, model) over N rows (default 1,000,000) of an in-memory table, against SQLite's
// own julianday and strftime on the same rows. Each query runs N times (default 3); the best run
// counts. Statements are translated as the driver translates them and run on a raw connection.
#include "platform/db/sqlite/OracleSession.h"
#include "platform/db/sqlite/oracle/CatalogDictionary.h"
#include "platform/db/sqlite/oracle/Functions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

using namespace db::sqlite;

namespace {
// Only ever translated, not executed, so :n needs no value.
const QString tenFunctions = QStringLiteral(
    "SELECT MONTHS_BETWEEN(d1, d2), NEXT_DAY(d1, 'MONDAY'), ROUND(d1, 'MM'), TRUNC(d2, 'Q'), "
    "INSTR(t, 'a', -1, 2), TO_NUMBER('1,234.5', '9G999D9'), LPAD(t, 12, '*'), "
    "REGEXP_SUBSTR(t, '[[:alpha:]]+'), REMAINDER(n, 3), BITAND(n, 7) FROM rows_t WHERE n > :n");

// Tells the translator the type of a column of rows_t. The first two arguments are ignored, so the
// answer depends on the column name alone, in either case of letters; a name outside the table is
// Unknown.
db::FieldType columnType(const QString &, const QString &, const QString &column)
{
    const QString c = column.toLower();
    if (c == QLatin1String("d1") || c == QLatin1String("d2"))
        return db::FieldType::DateTime;
    if (c == QLatin1String("n"))
        return db::FieldType::Float;
    if (c == QLatin1String("t"))
        return db::FieldType::Text;
    return db::FieldType::Unknown;
}

void fill(sqlite3 *db, int rows)
{
    sqlite3_exec(db, "CREATE TABLE rows_t (n INTEGER, t TEXT, d1 DATE, d2 DATE)", nullptr, nullptr, nullptr);
    // One transaction around all the inserts spares a commit for every row.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO rows_t VALUES (?, ?, ?, ?)", -1, &insert, nullptr);
    char d1[24], d2[24];
    for (int i = 0; i < rows; ++i) {
        // Dates spread over 2000 to 2027, with times, the second one some months before.
        const int y = 2000 + i % 28, m = 1 + i % 12, d = 1 + i % 28;
        // The remainders keep every date valid, as no day exceeds 28. Row 100 gives d1 =
        // 2016-05-17 04:40:40 and d2 = 2015-03-06.
        std::snprintf(d1, sizeof d1, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, i % 24, i % 60, (i * 7) % 60);
        std::snprintf(d2, sizeof d2, "%04d-%02d-%02d", y - 1, 1 + (i / 7) % 12, 1 + (i / 3) % 28);
        sqlite3_bind_int(insert, 1, i);
        sqlite3_bind_text(insert, 2, "Frigorífico Santa Ana", -1, SQLITE_STATIC);
        // SQLite must copy the two dates, because the buffers are overwritten for the next row;
        // the constant text above can be bound without a copy.
        sqlite3_bind_text(insert, 3, d1, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, d2, -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        // A statement has to be reset before it can be bound and stepped again.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// Best of `runs` of one SQLite statement stepped to its end; milliseconds.
double bestRun(sqlite3 *db, const QString &sql, int runs)
{
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        sqlite3_stmt *stmt = nullptr;
        const QByteArray text = sql.toUtf8();
        // Preparing happens before the timer starts, so only execution is measured. A statement
        // that does not compile is reported and gives -1 instead of a time.
        if (sqlite3_prepare_v2(db, text.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", text.constData(), sqlite3_errmsg(db));
            return -1;
        }
        QElapsedTimer timer;
        timer.start();
        int rc;
        // The rows are not read: the queries passed in are aggregates, whose work is all done
        // inside sqlite3_step.
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        if (rc != SQLITE_DONE)
            std::fprintf(stderr, "%s: %s\n", text.constData(), sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        best = std::min(best, ms);
    }
    return best;
}

// One Oracle statement may translate to several; the last is the one measured here.
QString translated(db::oracle::Translator &translator, const QString &oracleSql)
{
    return translator.translate(oracleSql)->statements.back();
}

// The first figure builds a new translator in every round, so it includes that construction; the
// second repeats one text on a single translator. Both are averages over their rounds, not best
// runs.
void translationFigures()
{
    constexpr int first = 2000, cached = 200000;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < first; ++i) {
        oracle::makeTranslator(columnType)->translate(tenFunctions);
    }
    // Nanoseconds to microseconds, then per round: 400 ms in total over 2,000 rounds is 200 us.
    const double firstUs = timer.nsecsElapsed() / 1e3 / first;
    const auto translatorOwner = oracle::makeTranslator(columnType);
    db::oracle::Translator &translator = *translatorOwner;
    // This untimed call does the full translation once, so that the loop below meets only the
    // cached result.
    translator.translate(tenFunctions);
    timer.restart();
    for (int i = 0; i < cached; ++i)
        translator.translate(tenFunctions);
    const double cachedUs = timer.nsecsElapsed() / 1e3 / cached;
    std::printf("translation of a statement with ten of the built-ins: first %.1f us, cached %.3f us\n", firstUs,
        cachedUs);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int rows = 1000000, runs = 3;
    const QStringList args = app.arguments();
    // Stopping one short of the end keeps args[i + 1] valid. Arguments that are not recognised are
    // passed over.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--rows"))
            rows = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--runs"))
            runs = args[i + 1].toInt();
    }
    translationFigures();

    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    // The functions are registered with a pointer to this object, so it must live until the
    // connection is closed at the end of main.
    OracleSession session;
    session.nlsDateFormat = QStringLiteral("DD/MM/YYYY");
    // SQLite resolves function names when a statement is prepared, so this has to come before the
    // translated queries are run.
    oracle::registerFunctions(db, &session);
    fill(db, rows);
    const auto translatorOwner = oracle::makeTranslator(columnType);
    db::oracle::Translator &translator = *translatorOwner;
    struct Pair
    {
        const char *what;
        QString ours;
        QString engine;
    };
    // MAX makes the engine evaluate the expression for every row yet return a single one, so the
    // cost of handing over rows stays out of the comparison.
    const Pair pairs[] = {
        {"MONTHS_BETWEEN(d1, d2) vs julianday(d1) - julianday(d2)",
            translated(translator, QStringLiteral("SELECT MAX(MONTHS_BETWEEN(d1, d2)) FROM rows_t")),
            QStringLiteral("SELECT MAX(julianday(d1) - julianday(d2)) FROM rows_t")},
        {"TO_CHAR(d1, 'DD/MM/YYYY') vs strftime('%d/%m/%Y', d1)",
            translated(translator, QStringLiteral("SELECT MAX(TO_CHAR(d1, 'DD/MM/YYYY')) FROM rows_t")),
            QStringLiteral("SELECT MAX(strftime('%d/%m/%Y', d1)) FROM rows_t")},
        {"TO_CHAR(d1, 'DD/MM/YYYY HH24:MI:SS') vs strftime('%d/%m/%Y %H:%M:%S', d1)",
            translated(translator, QStringLiteral("SELECT MAX(TO_CHAR(d1, 'DD/MM/YYYY HH24:MI:SS')) FROM rows_t")),
            QStringLiteral("SELECT MAX(strftime('%d/%m/%Y %H:%M:%S', d1)) FROM rows_t")},
    };
    // The cost of reading the columns and taking MAX without any function, printed for
    // orientation; it is not subtracted from the figures below.
    const double scan = bestRun(db, QStringLiteral("SELECT MAX(d1), MAX(d2) FROM rows_t"), runs);
    std::printf("%d rows, best of %d runs; reading the two columns alone: %.1f ns/row\n", rows, runs,
        scan * 1e6 / rows);
    // Milliseconds times 1e6 over the rows gives nanoseconds a row: 250 ms over 1,000,000 rows is
    // 250. The translated SQL is printed below each result, to show what was really run.
    for (const Pair &p : pairs) {
        const double ours = bestRun(db, p.ours, runs);
        const double engine = bestRun(db, p.engine, runs);
        std::printf("%s: %.1f vs %.1f ns/row (ratio %.2f)\n    %s\n", p.what, ours * 1e6 / rows, engine * 1e6 / rows,
            ours / engine, p.ours.toUtf8().constData());
    }
    sqlite3_close(db);
    return 0;
}
