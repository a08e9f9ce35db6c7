// error-screens DATABASE [output folder]
// Shows the error window for an ordinary error and, after the development database's accounting test
// routine raised twice, the accounting inconsistencies window, saving pictures of both as the user
// sees them, and the inconsistencies report as a PDF (run under Xvfb).
#include "ReportedErrors.h"
#include "Wait.h"
#include "erp/database/DevDatabase.h"
#include "errors/Erro.h"
#include "errors/ProcessarContabilizacaoInconsistencia.h"
#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/settings/InstallationSettings.h"
#include "session/DatabaseName.h"
#include "session/OwnConnection.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

namespace {

// Saves the next modal window that shows up, then closes it.
void grabNextModal(const QString &file, const std::function<void(QWidget *)> &beforeClose = {})
{
    QTimer::singleShot(300, [file, beforeClose] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            std::fprintf(stderr, "no window for %s\n", qPrintable(file));
            return;
        }
        wait(500);
        modal->grab().save(file);
        if (beforeClose)
            beforeClose(modal);
        modal->close();
    });
}

db::DatabaseError raised(const QString &block)
{
    try {
        db::Query query;
        query.setDatabaseName(session::kDatabaseName);
        query.sql() << block;
        query.execSql();
    } catch (const db::DatabaseError &error) {
        return error;
    }
    return db::DatabaseError(QStringLiteral("nothing raised"));
}

} // namespace

int run(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: error-screens DATABASE [output folder]\n");
        return 2;
    }
    const QDir folder(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::currentPath());
    QDir().mkpath(folder.path());
    erp::installDevelopmentDatabase();
    app::Application::instance().applyDefaultFormats();
    db::Database database;
    database.setDatabaseName(session::kDatabaseName);
    session::configureOwnConnection(database, QString::fromLocal8Bit(argv[1]),
        settings::InstallationSettings::load(settings::InstallationSettings::defaultPath()));
    database.open();

    errors::TF_Erro window;
    window.completeCreation();
    grabNextModal(folder.filePath(QStringLiteral("erro.png")));
    window.Translate(&window, raised(QStringLiteral("select * from orvel.tabela_inexistente")));

    raised(QStringLiteral("BEGIN ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.teste_ctb_online; END;"));
    const db::DatabaseError accounting = raised(QStringLiteral(
        "BEGIN ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.teste_ctb_online('Evento de faturamento sem conta contábil de "
        "receita parametrizada para a empresa; verifique o plano de contas e a tabela de eventos contábeis antes de "
        "reprocessar a nota fiscal. A contabilização online não pode prosseguir enquanto o evento não tiver conta "
        "de débito e de crédito definidas.'); END;"));
    grabNextModal(folder.filePath(QStringLiteral("inconsistencias.png")), [&](QWidget *modal) {
        auto *list = static_cast<errors::TF_ProcessarContabilizacaoInconsistencia *>(modal);
        list->Relatorio->setDeviceType(QStringLiteral("PDFFile"));
        list->Relatorio->setTextFileName(folder.filePath(QStringLiteral("inconsistencias.pdf")));
        list->Relatorio->print();
    });
    window.Translate(&window, accounting);
    std::printf("%s\n", qPrintable(folder.path()));
    return 0;
}

int main(int argc, char *argv[])
{
    return reportingErrors([&] { return run(argc, argv); });
}
