// bench-r206-preview --db DIR --company C --shipment S [--runs N]
// The R206 window on a development database (installation settings as the tools read them): from the
// click on "&Visualiza" to the first page painted in the preview, offscreen. One process, N runs
// (default 5); the first run is reported apart (statement translated and files read for the first
// time), then the median and minimum of the others, with the share of the main query in each.
#include "bench/common/Stats.h"
#include "erp/database/DevDatabase.h"
#include "framework/DBLookupComboBox.h"
#include "framework/NumEdit.h"
#include "framework/Preview.h"
#include "framework/SpeedButton.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/format/FormatSettings.h"
#include "platform/report/Viewer.h"
#include "platform/settings/InstallationSettings.h"
#include "reports/r206/RRelatorioEmbarqueRastreabilidade_v2.h"
#include "search/PesquisaGlobal5.h"
#include "session/DatabaseName.h"
#include "session/OwnConnection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

using Window = r206::TF_RRelatorioEmbarqueRastreabilidade_v2;

// Notes when the preview first paints a page, and closes it then.
class FirstPage : public QObject
{
public:
    explicit FirstPage(const QElapsedTimer &clock) : m_clock(clock) { }
    double seconds = -1;
    int pages = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("F_Preview")) {
            // The page view exists once the preview shows; watch its paints.
            auto *preview = static_cast<framework::TF_Preview *>(watched);
            preview->ppViewer1->scrollBox()->widget()->installEventFilter(this);
            m_preview = preview;
            return false;
        }
        if (event->type() != QEvent::Paint || seconds >= 0 || !m_preview || m_preview->ppViewer1->pageCount() == 0)
            return false;
        static_cast<QWidget *>(watched)->removeEventFilter(this);
        watched->event(event); // paint now, to time the painting too
        seconds = m_clock.nsecsElapsed() / 1e9;
        pages = m_preview->ppViewer1->pageCount();
        QTimer::singleShot(0, m_preview, [preview = m_preview] { preview->close(); });
        return true;
    }

private:
    const QElapsedTimer &m_clock;
    QPointer<framework::TF_Preview> m_preview;
};

QString option(const QStringList &args, const QString &name, const QString &fallback = {})
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString dir = option(args, QStringLiteral("--db"));
    const QString company = option(args, QStringLiteral("--company"), QStringLiteral("1"));
    const double shipment = option(args, QStringLiteral("--shipment")).toDouble();
    const int runs = std::max(2, option(args, QStringLiteral("--runs"), QStringLiteral("5")).toInt());
    if (dir.isEmpty() || shipment <= 0) {
        std::fprintf(stderr, "usage: bench-r206-preview --db DIR --company C --shipment S [--runs N]\n");
        return 2;
    }
    try {
        erp::installDevelopmentDatabase();
        format::current().shortDateFormat = QStringLiteral("dd/mm/yyyy");
        db::Database database;
        database.setDatabaseName(session::kDatabaseName);
        session::configureOwnConnection(database, dir, settings::InstallationSettings::loadExisting(), company);
        auto search = framework::makeForm<search::TF_PesquisaGlobal5>();
        auto window = framework::makeForm<Window>();
        window->setPesquisa(search.get());
        window->show();
        if (!QTest::qWaitForWindowActive(window.get()))
            std::fprintf(stderr, "the window did not become active\n");
        window->DBLookupComboBox1->setKeyValue(company.toDouble());
        window->edRomaneio->setValue(shipment);

        QElapsedTimer clock;
        double queryAt = 0;
        QObject::connect(window->findChild<db::Query *>(QStringLiteral("Q_RelatorioEmbarque")), &db::Query::opened,
            [&] { queryAt = clock.nsecsElapsed() / 1e9; });
        std::vector<double> times;
        std::vector<double> queries;
        int pages = 0;
        for (int run = 0; run < runs; ++run) {
            FirstPage watch(clock);
            app.installEventFilter(&watch);
            clock.start();
            window->B_Visualiza->click(); // returns once the preview closed
            app.removeEventFilter(&watch);
            if (watch.seconds < 0) {
                std::fprintf(stderr, "run %d: no page was shown\n", run + 1);
                return 1;
            }
            times.push_back(watch.seconds);
            queries.push_back(queryAt);
            pages = watch.pages;
        }
        std::printf("shipment %.0f: %d pages\n", shipment, pages);
        std::printf("first run: %.3f s to the first page (main query %.3f s)\n", times[0], queries[0]);
        times.erase(times.begin());
        queries.erase(queries.begin());
        std::printf("next %zu runs: median %.3f s, min %.3f s (main query median %.3f s); peak RSS %ld MB\n",
            times.size(), bench::median(times), *std::min_element(times.begin(), times.end()), bench::median(queries),
            bench::peakRssKb() / 1024);
        window.reset();
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench-r206-preview: %s\n", e.what());
        return 1;
    }
}
