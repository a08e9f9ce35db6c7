// framework-screens [output folder]
// Shows the report window base and a consultation window with a grid, and saves for each a picture
// of the window alone, its toolbar band enlarged, and one of the screen with the hint of a tool-bar button showing.
#include "Wait.h"
#include "framework/ConsultForm5.h"
#include "framework/PrintForm5.h"
#include "framework/SpeedButton.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/grid/DBGrid.h"
#include "session/DatabaseName.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTextStream>
#include <QToolTip>
#include <memory>

namespace {

// The window's picture, and the screen around it with the button's hint showing.
void shoot(QWidget &window, framework::TSpeedButton *button, const QDir &folder, const QString &name)
{
    window.show();
    wait(400);
    window.grab().save(folder.filePath(name + QStringLiteral(".png")));
    // The band three times as large, for the captions' details.
    const QPixmap band = window.grab(QRect(0, 0, window.width(), 40));
    band.scaled(band.size() * 3).save(folder.filePath(name + QStringLiteral("-band.png")));
    const QPoint hintAt = button->mapToGlobal(QPoint(button->width() / 2, button->height()));
    QToolTip::showText(hintAt, button->toolTip(), button);
    wait(600);
    const QRect around = window.frameGeometry().adjusted(-10, -10, 120, 40);
    QScreen *screen = window.screen();
    screen->grabWindow(0, around.x(), around.y(), around.width(), around.height())
        .save(folder.filePath(name + QStringLiteral("-hint.png")));
    QToolTip::hideText();
    window.hide();
}

std::unique_ptr<db::Database> sampleDatabase()
{
    auto database = std::make_unique<db::Database>();
    database->setDatabaseName(session::kDatabaseName);
    database->params().lines() << QStringLiteral("SERVER NAME=:memory:");
    database->open();
    db::Query setup;
    setup.setDatabase(database.get());
    setup.setSql(
        QStringLiteral("create table caixa (codigo INTEGER, produto VARCHAR2(30), peso NUMBER, validade DATE)"));
    setup.execSql();
    setup.setSql(QStringLiteral(
        "insert into caixa values (101, 'Picanha resfriada', 18.35, to_date('10/04/2026', 'DD/MM/YYYY')),"
        "(102, 'Fraldinha congelada', 21.4, to_date('01/09/2026', 'DD/MM/YYYY')),"
        "(103, 'Acém em cubos', 19.975, to_date('22/05/2026', 'DD/MM/YYYY'))"));
    setup.execSql();
    return database;
}

class BoxesWindow : public framework::TF_Consult_Form5
{
public:
    explicit BoxesWindow(db::Query *query)
    {
        setWindowTitle(QStringLiteral("Consulta de Caixas"));
        resize(520, 260);
        auto *grid = new grid::TDBGrid(this);
        grid->setObjectName(QStringLiteral("DBGrid1"));
        grid->setGeometry(4, 41, 512, 215);
        grid->setDataSet(query);
        grid->resizeColumnsToContents();
    }
};

class SampleReport : public framework::TF_Print_Form5
{
public:
    SampleReport()
    {
        auto *label = new QLabel(QStringLiteral("Romaneio:"), this);
        label->setGeometry(16, 60, 70, 21);
        auto *edit = new QLineEdit(QStringLiteral("4711"), this);
        edit->setObjectName(QStringLiteral("edRomaneio"));
        edit->setGeometry(90, 60, 120, 21);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    QDir().mkpath(folder.path());

    auto database = sampleDatabase();
    db::Query query;
    query.setDatabase(database.get());
    query.setSql(
        QStringLiteral("select codigo, produto, peso, validade from caixa\n/* Clausula ORDER BY */\norder by codigo"));
    query.open();
    query.field(2).setDisplayFormat(QStringLiteral("#,##0.000"));
    query.field(2).setDisplayLabel(QStringLiteral("Peso Líq."));

    auto report = framework::makeForm<framework::TF_Print_Form5>();
    shoot(*report, report->B_Imprime, folder, QStringLiteral("report-base"));
    auto sample = framework::makeForm<SampleReport>();
    shoot(*sample, sample->B_Visualiza, folder, QStringLiteral("report-sample"));
    auto boxes = framework::makeForm<BoxesWindow>(&query);
    shoot(*boxes, boxes->B_Localiza, folder, QStringLiteral("consultation"));

    QTextStream(stdout) << "pictures in " << folder.absolutePath() << Qt::endl;
    return 0;
}
