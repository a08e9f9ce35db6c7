// bench-search [--rows N] [--runs N]
// A "Contendo" search of the fifth-generation dialog on a text column of a caller's statement over
// N rows (default 100,000): from the key press (F3 in the search box) to the grid showing its first
// rows. Against it, the sqlite3 tool runs the same statement, as the dialog sends it after the
// dialect's translation, on the same files, whole process; runs alternate, one warm-up each.
#include "bench/common/Stats.h"
#include "erp/database/DevDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/grid/DBGrid.h"
#include "platform/settings/InstallationSettings.h"
#include "search/PesquisaGlobal5.h"
#include "session/DatabaseName.h"
#include "session/OwnConnection.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

const QString searchText = QStringLiteral("mercado 7");

void fillClients(const QString &dir, int rows)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QDir(dir).filePath(QStringLiteral("orvel_fin.db")).toUtf8().constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(
        db, "INSERT INTO cliente (codigo_cliente, razao_social, cidade, uf) VALUES (?, ?, ?, ?)", -1, &insert, nullptr);
    const char *kinds[] = {"Mercado", "Açougue", "Frigorífico", "Casa de Carnes", "Supermercado"};
    for (int i = 1; i <= rows; ++i) {
        const QByteArray name = QStringLiteral("%1 %2 Ltda").arg(QString::fromUtf8(kinds[i % 5])).arg(i).toUtf8();
        sqlite3_bind_int(insert, 1, i);
        sqlite3_bind_text(insert, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, i % 3 ? "Pelotas" : "Recife", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, i % 3 ? "RS" : "PE", -1, SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The sqlite3 tool on the same files: attach the schemas, run the statement, every row to a pipe.
double sqliteCli(const QString &dir, const QString &statement, int *rows)
{
    QString script = QStringLiteral(".bail on\n");
    for (const QString &schema : QDir(dir).entryList({QStringLiteral("*.db")}))
        script += QStringLiteral("ATTACH DATABASE '%1' AS %2;\n").arg(QDir(dir).filePath(schema), schema.chopped(3));
    script += statement + QStringLiteral(";\n");
    QElapsedTimer timer;
    timer.start();
    QProcess cli;
    cli.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch")});
    cli.write(script.toUtf8());
    cli.closeWriteChannel();
    cli.waitForFinished(-1);
    const double ms = timer.nsecsElapsed() / 1e6;
    *rows = int(cli.readAllStandardOutput().count('\n'));
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    int rows = 100000, runs = 15;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (qstrcmp(argv[i], "--rows") == 0)
            rows = atoi(argv[i + 1]);
        else if (qstrcmp(argv[i], "--runs") == 0)
            runs = atoi(argv[i + 1]);
    }
    QTemporaryDir work;
    const QString dir = work.filePath(QStringLiteral("db"));
    erp::installDevelopmentDatabase();
    erp::Credentials credentials{QStringLiteral("ORVEL"), QStringLiteral("BenchPass1"), QStringLiteral("BenchRole1")};
    erp::createDatabase(dir, erp::Seed::None, credentials);
    fillClients(dir, rows);

    settings::InstallationSettings installation;
    installation.userName = credentials.user;
    installation.password = credentials.password;
    installation.rolePassword = credentials.rolePassword;
    db::Database database;
    database.setDatabaseName(session::kDatabaseName);
    session::configureOwnConnection(database, dir, installation);
    database.open();

    const QString caller = QStringLiteral("select codigo_cliente, razao_social, cidade from orvel_fin.cliente");
    // As the dialog sends it, in SQLite's words: the engine's upper, the literal as Predicado writes it.
    const QString sqliteStatement = QStringLiteral("SELECT * FROM (") + caller.section(QStringLiteral(" from "), 0, 0)
        + QStringLiteral(" FROM cliente) WHERE upper(\"RAZAO_SOCIAL\") LIKE '%") + searchText.toUpper()
        + QStringLiteral("%'");

    search::TF_PesquisaGlobal5 dialog;
    dialog.completeCreation();
    std::vector<double> ours, cli, layer;
    int ourRows = 0, cliRows = 0;
    QTimer::singleShot(0, &dialog, [&] {
        dialog.ComboBox1->setCurrentIndex(1);
        dialog.ComboBox2->setCurrentText(QStringLiteral("Contendo"));
        dialog.Word_Search->setText(searchText);
        for (int run = 0; run <= runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(dialog.Word_Search, Qt::Key_F3);
            dialog.DBGrid1->viewport()->repaint(); // the first rows on the screen
            const double ms = timer.nsecsElapsed() / 1e6;
            ourRows = dialog.Query->recordCount();
            const double other = sqliteCli(dir, sqliteStatement, &cliRows);
            // The same statement through the data layer alone, without the dialog and its grid.
            db::Query alone;
            alone.setDatabase(&database);
            alone.sql() = dialog.Query->sql();
            timer.restart();
            alone.open();
            const double layerMs = timer.nsecsElapsed() / 1e6;
            if (run > 0) {
                ours.push_back(ms);
                cli.push_back(other);
                layer.push_back(layerMs);
            }
        }
        dialog.B_CancelaClick();
    });
    dialog.Open(caller, 1, 2, 3, search::pgWordSearch);
    std::printf("Contendo over %d rows, %d runs (median, ms)\n", rows, runs);
    std::printf("  dialog, key press to grid painted: %8.1f  (%d rows)\n", bench::median(ours), ourRows);
    std::printf("  the data layer opening it alone:   %8.1f\n", bench::median(layer));
    std::printf("  sqlite3 tool, whole process:       %8.1f  (%d rows)\n", bench::median(cli), cliRows);
    std::printf("  ratio: %.2f\n", bench::median(ours) / bench::median(cli));
    return 0;
}
