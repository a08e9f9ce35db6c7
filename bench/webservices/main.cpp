// The web-service bindings' costs, each a ratio of runs alternated in one session.
//   bench-webservices [--runs N] --db DIR
//     1. the bindings' share of the plug-in's load to the end of DBSync: a fresh process loads the
//        plug-in and runs DBSync; another, alternating with it, prepares the same host session and
//        runs only what the load does for the bindings (it defers their registration to the first
//        use of a registry). A third measures that registration, paid at the first service call.
//     2. writing and reading back a CargaIntegracao with every member set, against the floor.
//   bench-webservices --child plugin|load|registration DIR   one measurement, in milliseconds
//   bench-webservices --repeat N   N registrations in one process (for a profiler), median in ms
#include "HostSession.h"
#include "PluginLibrary.h"
#include "SerializationBench.h"
#include "erp/database/DevDatabase.h"
#include "platform/settings/InstallationSettings.h"
#include "webservices/BindingModules.h"
#include "bench/common/Stats.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double pluginRun(int argc, char **argv, const QString &folder)
{
    QApplication application(argc, argv);
    erp::installDevelopmentDatabase();
    HostSession session(folder, settings::InstallationSettings::load());
    session.writeParameterRows(QStringLiteral("1"));
    PluginLibrary plugin(PluginLibrary::defaultPath());
    QElapsedTimer timer;
    timer.start();
    plugin.load();
    plugin.dbSync(session.handle());
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    plugin.libExit();
    plugin.unload();
    return elapsed;
}

// The bindings' part alone, in a process prepared as the plug-in's host prepares it, so that Qt's own
// start-up and the host's session are paid before the clock starts, as they are for the plug-in:
// what the load does (deferral), or the registration that the first use of a registry runs.
double bindingsRun(int argc, char **argv, const QString &folder, bool atLoad)
{
    QApplication application(argc, argv);
    erp::installDevelopmentDatabase();
    HostSession session(folder, settings::InstallationSettings::load());
    session.writeParameterRows(QStringLiteral("1"));
    QElapsedTimer timer;
    timer.start();
    if (atLoad)
        webservices::deferWebServiceModules();
    else
        webservices::initializeWebServiceModules();
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    webservices::finalizeWebServiceModules();
    return elapsed;
}

double childRun(const QString &self, const QStringList &args)
{
    QProcess child;
    child.start(self, args);
    child.waitForFinished(-1);
    return child.readAllStandardOutput().trimmed().toDouble();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0) {
        if (argc < 4)
            return 2;
        const QString folder = QString::fromLocal8Bit(argv[3]);
        const bool plugin = qstrcmp(argv[2], "plugin") == 0;
        const bool atLoad = qstrcmp(argv[2], "load") == 0;
        std::printf("%.6f\n", plugin ? pluginRun(1, argv, folder) : bindingsRun(1, argv, folder, atLoad));
        return 0;
    }
    if (argc == 3 && qstrcmp(argv[1], "--repeat") == 0) {
        std::vector<double> runs;
        for (int i = 0, n = std::max(1, atoi(argv[2])); i < n; ++i) {
            QElapsedTimer timer;
            timer.start();
            webservices::initializeWebServiceModules();
            runs.push_back(double(timer.nsecsElapsed()) / 1e6);
            webservices::finalizeWebServiceModules();
        }
        std::printf("first %.3f ms, median %.3f ms\n", runs.front(), bench::median(runs));
        return 0;
    }
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    int runs = 15;
    QString folder;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = args[++i].toInt();
        else if (args[i] == QLatin1String("--db") && i + 1 < args.size())
            folder = args[++i];
    }
    if (folder.isEmpty() || runs < 1) {
        std::fprintf(stderr, "usage: bench-webservices [--runs N] --db DIR\n");
        return 2;
    }
    const QString self = QCoreApplication::applicationFilePath();
    std::vector<double> withBindings, atLoad, registration;
    for (int i = 0; i < runs; ++i) {
        withBindings.push_back(childRun(self, {QStringLiteral("--child"), QStringLiteral("plugin"), folder}));
        atLoad.push_back(childRun(self, {QStringLiteral("--child"), QStringLiteral("load"), folder}));
        registration.push_back(childRun(self, {QStringLiteral("--child"), QStringLiteral("registration"), folder}));
    }
    const double load = bench::median(withBindings), own = bench::median(atLoad), first = bench::median(registration);
    std::printf("plug-in load .. end of DBSync:                    %.2f ms (median of %d)\n", load, runs);
    std::printf("bindings' part of the load (deferral):            %.4f ms (median of %d)\n", own, runs);
    std::printf("bindings' share of the load: %.4f (goal at most 0.2)\n", own / load);
    std::printf("registration at the first use of a registry:     %.2f ms (median of %d; %.2f of the load)\n\n",
        first, runs, first / load);

    webservices::initializeWebServiceModules();
    const SerializationFigures figures = measureSerialization(std::max(runs, 31));
    std::printf(
        "CargaIntegracao, %d members, write + read back: %.1f us (median)\n", figures.members, figures.runtimeMicros);
    std::printf("hand-written QXmlStreamWriter/Reader loop (floor):  %.1f us (median)\n", figures.floorMicros);
    std::printf("ratio runtime / floor: %.2f (goal at most 3)\n", figures.runtimeMicros / figures.floorMicros);
    webservices::finalizeWebServiceModules();
    return 0;
}
