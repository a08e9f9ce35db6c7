#pragma once

// What the search dialogs' tests share: the development database with the search fixture as
// Data_Base, the errors that reach the application's handler, and ways to drive a dialog's grid.

#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/grid/DBGrid.h"
#include "support/CapturedErrors.h"
#include "support/ModalDriver.h"
#include "support/TestDatabase.h"

#include <QHeaderView>
#include <QTest>
#include <memory>

inline std::unique_ptr<db::Database> openSearchDatabase()
{
    erp::installDevelopmentDatabase();
    auto database = std::make_unique<db::Database>();
    database->setDatabaseName("Data_Base");
    erp::TestDatabaseOptions options;
    options.fixtures << erp::readFixture(SEARCH_FIXTURE);
    erp::openTestDatabase(*database, options);
    return database;
}

// The shipment search as the R206 window builds it for company 1 and 10/05/2024.
inline QString shipmentSearchSql(const QString &date = "10/05/2024", int company = 1)
{
    return R"(select /*PRG# 351*/ r.sequencial_romaneio "Romaneio", TRUNC(r.data) "Data", re.nome "Região de Venda")"
           " from orvel_ven.romaneio r, orvel_fin.regiao_venda re where r.sequencial_regiao_venda = "
           "re.sequencial_regiao_venda"
           "   and r.data_saida = '"
        + QString(date).replace("'", "''") + "'  and r.codigo_empresa = " + QString::number(company);
}

inline const char *clientsSql = "select codigo_cliente, razao_social, cidade from orvel_fin.cliente";

inline void clickTitle(grid::TDBGrid *grid, int column)
{
    QHeaderView *header = grid->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

inline void doubleClickRow(grid::TDBGrid *grid, int row)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    // A double click is a click followed by the second press, as the user makes it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// One column of the grid as shown, top to bottom.
inline QStringList columnTexts(const grid::TDBGrid *grid, int column = 0)
{
    QStringList texts;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        texts << grid->model()->index(row, column).data().toString();
    return texts;
}
