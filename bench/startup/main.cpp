// Start-up cost of the plug-in against a bare Qt program, each measured in fresh processes.
//   bench-startup [--runs N] --db DIR      prints both medians and their ratio
//   bench-startup --child bare|plugin DIR  one measurement, in milliseconds (used by the above)
#include "HostSession.h"
#include "PluginLibrary.h"
#include "erp/database/DevDatabase.h"
#include "platform/settings/InstallationSettings.h"
#include "bench/common/Stats.h"

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// A bare Qt program: its application object and one dialog.
double bareRun(int argc, char **argv)
{
    QElapsedTimer timer;
    timer.start();
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("bare"));
    dialog.ensurePolished();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The host's side: from loading the plug-in to the end of DBSync. The host's own session is open
// before the clock starts, as it is in the real host, and so is the cost of the first window it
// drew (its login: the font database read and the style's first polish), which the plug-in's
// windows would otherwise pay inside the measure.
double pluginRun(int argc, char **argv, const QString &folder)
{
    QApplication application(argc, argv);
    erp::installDevelopmentDatabase();
    HostSession session(folder, settings::InstallationSettings::load());
    session.writeParameterRows(QStringLiteral("1"));
    QDialog login;
    auto *layout = new QFormLayout(&login);
    layout->addRow(QStringLiteral("Usuário"), new QLineEdit(&login));
    layout->addRow(QStringLiteral("Senha"), new QLineEdit(&login));
    login.adjustSize();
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

double quartile(std::vector<double> values, int which)
{
    std::sort(values.begin(), values.end());
    return values[(values.size() - 1) * which / 4];
}

double measureOnce(const QString &self, const QStringList &args)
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
        const bool bare = qstrcmp(argv[2], "bare") == 0;
        const double ms = bare ? bareRun(1, argv) : pluginRun(1, argv, QString::fromLocal8Bit(argv[3]));
        std::printf("%.3f\n", ms);
        return 0;
    }
    QCoreApplication application(argc, argv);
    QStringList args = application.arguments();
    int runs = 15;
    QString folder;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = args[++i].toInt();
        else if (args[i] == QLatin1String("--db") && i + 1 < args.size())
            folder = args[++i];
    }
    if (folder.isEmpty()) {
        std::fprintf(stderr, "usage: bench-startup [--runs N] --db DIR\n");
        return 2;
    }
    const QString self = QCoreApplication::applicationFilePath();
    // The two programs alternate, so a machine busy with other work weighs on both alike.
    std::vector<double> bares;
    std::vector<double> plugins;
    for (int i = 0; i < runs; ++i) {
        bares.push_back(measureOnce(self, {QStringLiteral("--child"), QStringLiteral("bare")}));
        plugins.push_back(measureOnce(self, {QStringLiteral("--child"), QStringLiteral("plugin"), folder}));
    }
    const double bare = bench::median(bares);
    const double plugin = bench::median(plugins);
    std::printf("bare Qt program (application object + one dialog): %.2f ms (median of %d; quartiles %.2f-%.2f)\n",
        bare, runs, quartile(bares, 1), quartile(bares, 3));
    std::printf("plug-in load .. end of DBSync:                     %.2f ms (median of %d; quartiles %.2f-%.2f)\n",
        plugin, runs, quartile(plugins, 1), quartile(plugins, 3));
    std::printf("ratio plug-in / bare: %.2f (target at most 1.5)\n", plugin / bare);
    return 0;
}
