// search-screens DATABASE [output folder]
// Opens the fifth-generation search dialog on the R206 shipment search of company 1 for today's
// departures in a development database (folder or alias of the installation settings), and saves
// pictures of it as the user first sees it, after a search, and after a title click.
#include "ReportedErrors.h"
#include "Wait.h"
#include "erp/database/DevDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/grid/DBGrid.h"
#include "platform/settings/InstallationSettings.h"
#include "search/PesquisaGlobal5.h"
#include "session/DatabaseName.h"
#include "session/OwnConnection.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

// The statement the R206 window builds for its shipment search.
QString shipmentSearch(const QDate &departure, int company)
{
    return QStringLiteral("select /*PRG# 351*/ r.sequencial_romaneio \"Romaneio\", TRUNC(r.data) \"Data\", re.nome "
                          "\"Região de Venda\" from orvel_ven.romaneio r, orvel_fin.regiao_venda re where "
                          "r.sequencial_regiao_venda = re.sequencial_regiao_venda   and r.data_saida = '")
        + departure.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("'  and r.codigo_empresa = ")
        + QString::number(company);
}

} // namespace

int run(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: search-screens DATABASE [output folder]\n");
        return 2;
    }
    const QDir folder(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::currentPath());
    QDir().mkpath(folder.path());
    erp::installDevelopmentDatabase();
    db::Database database;
    database.setDatabaseName(session::kDatabaseName);
    session::configureOwnConnection(database, QString::fromLocal8Bit(argv[1]),
        settings::InstallationSettings::load(settings::InstallationSettings::defaultPath()));
    database.open();

    search::TF_PesquisaGlobal5 dialog;
    dialog.completeCreation();
    QTimer::singleShot(0, &dialog, [&] {
        wait(600);
        dialog.grab().save(folder.filePath(QStringLiteral("search5-open.png")));
        QTest::keyClicks(dialog.Word_Search, QStringLiteral("1"));
        QTest::keyClick(dialog.Word_Search, Qt::Key_F3);
        wait(300);
        dialog.grab().save(folder.filePath(QStringLiteral("search5-search.png")));
        const QHeaderView *titles = dialog.DBGrid1->horizontalHeader();
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, QPoint(titles->sectionViewportPosition(2) + 5, 5));
        wait(300);
        dialog.grab().save(folder.filePath(QStringLiteral("search5-sorted.png")));
        dialog.B_CancelaClick();
    });
    dialog.Open(shipmentSearch(QDate::currentDate(), 1), 1, 1, 1, search::pgWordSearch);
    return 0;
}

int main(int argc, char *argv[])
{
    return reportingErrors([&] { return run(argc, argv); });
}
