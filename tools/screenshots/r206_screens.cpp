// r206-screens --db DIR --company C --shipment S [OUT]
// Pictures of the R206 window on a development database (installation settings as the tools read
// them), with the shipment filled in and its region looked up, and of the preview of its SIF report
// as "&Visualiza" opens it (run under Xvfb: xvfb-run -a).
#include "Wait.h"
#include "erp/database/DevDatabase.h"
#include "framework/DBLookupComboBox.h"
#include "framework/DateEdit.h"
#include "framework/NumEdit.h"
#include "framework/Preview.h"
#include "framework/SpeedButton.h"
#include "platform/db/Database.h"
#include "platform/format/FormatSettings.h"
#include "platform/report/Viewer.h"
#include "platform/settings/InstallationSettings.h"
#include "reports/r206/RRelatorioEmbarqueRastreabilidade_v2.h"
#include "search/PesquisaGlobal5.h"
#include "session/DatabaseName.h"
#include "session/OwnConnection.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <cstdio>

namespace {

QString option(const QStringList &args, const QString &name, const QString &fallback = {})
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString dir = option(args, QStringLiteral("--db"));
    const QString company = option(args, QStringLiteral("--company"), QStringLiteral("1"));
    const double shipment = option(args, QStringLiteral("--shipment")).toDouble();
    const QString outArg = args.size() % 2 == 0 ? args.last() : QString();
    const QDir folder(outArg.isEmpty() ? QDir::currentPath() : outArg);
    if (dir.isEmpty() || shipment <= 0) {
        std::fprintf(stderr, "usage: r206-screens --db DIR --company C --shipment S [OUT]\n");
        return 2;
    }
    folder.mkpath(QStringLiteral("."));
    QTextStream out(stdout);
    try {
        erp::installDevelopmentDatabase();
        format::current().shortDateFormat = QStringLiteral("dd/mm/yyyy");
        db::Database database;
        database.setDatabaseName(session::kDatabaseName);
        session::configureOwnConnection(database, dir, settings::InstallationSettings::loadExisting(), company);
        database.open(); // a database that cannot open is said here, not in a message box nobody sees
        auto search = framework::makeForm<search::TF_PesquisaGlobal5>();

        auto window = framework::makeForm<r206::TF_RRelatorioEmbarqueRastreabilidade_v2>();
        window->setPesquisa(search.get());
        window->show();
        wait(300);
        window->edRomaneio->setValue(shipment);
        window->edRomaneioExit(window->edRomaneio);
        window->EdtRastreabilidade->setText(QStringLiteral("RT-2026/0412"));
        window->EdtDataEmissao->setDate(QDate::currentDate());
        window->EdtCertificado->setText(QStringLiteral("CSI 7781"));
        wait(200);
        const QString windowFile = folder.filePath(QStringLiteral("r206-window.png"));
        window->grab().save(windowFile);
        out << windowFile << Qt::endl;

        // The preview runs modally inside the click: shoot it from there, then close it.
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *preview = qobject_cast<framework::TF_Preview *>(QApplication::activeModalWidget());
            if (!preview)
                return;
            poll.stop();
            // Maximised by hand: without a window manager the state alone does not size the window.
            preview->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
            wait(300);
            if (preview->ppViewer1->pageCount() == 0)
                preview->NumEdit1Enter(preview->NumEdit1); // never active without a window manager
            wait(300);
            const QString previewFile = folder.filePath(QStringLiteral("r206-preview.png"));
            preview->grab().save(previewFile);
            out << previewFile << QLatin1Char(' ') << preview->ppViewer1->status() << Qt::endl;
            preview->close();
        });
        poll.start();
        window->B_Visualiza->click();
        window.reset();
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "r206-screens: %s\n", e.what());
        return 1;
    }
}
