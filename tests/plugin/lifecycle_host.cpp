// A small host that loads the plug-in and calls its exports in the order given on its command line,
// e.g. `lifecycle-host load,sync,open,exit,sync,unload`. It prints one line per step, "STEP: OUTCOME",
// and finally whether its own database connection still works. A crash ends the process, which is
// what tst_plugin_lifecycle looks for.
//   load    dlopen the plug-in and look its exports up
//   sync    write the session rows (LANGUAGE 3) and call DBSync with the host's handle
//   nullsync  DBSync with a null handle
//   open    Ex_F_RRelatorioEmbarqueRastreabilidade_v2, non-modal
//   exit    LibExit
//   unload  dlclose
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/settings/InstallationSettings.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <dlfcn.h>
#include <functional>

namespace {
using DBSyncFn = void (*)(std::uint32_t, std::uintptr_t, std::uint32_t);
using OpenFn = void (*)(std::uint32_t, std::uint8_t);
using ExitFn = void (*)();

int visibleReportWindows()
{
    int count = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        count += w->objectName() == QLatin1String("F_RRelatorioEmbarqueRastreabilidade_v2") && w->isVisible();
    return count;
}

QObject *pluginObject(const char *name)
{
    return qApp->findChild<QObject *>(QString::fromLatin1(name));
}

// Runs a call into the plug-in; an error it raises is the outcome.
QString attempt(const std::function<QString()> &call)
{
    try {
        return call();
    } catch (const db::DatabaseError &e) {
        return QStringLiteral("error: ") + e.message();
    } catch (const std::exception &e) {
        return QStringLiteral("error: ") + QString::fromUtf8(e.what());
    }
}
} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: lifecycle-host STEP[,STEP...]\n");
        return 2;
    }
    erp::installDevelopmentDatabase();
    db::Database host;
    host.setDatabaseName(QStringLiteral("ERP_HOST"));
    erp::TestDatabaseOptions options;
    options.seed = erp::Seed::Demo;
    options.defaultCompany = QStringLiteral("1");
    const erp::TestDatabaseLogin login = erp::openTestDatabase(host, options);
    QTemporaryDir dir;
    settings::InstallationSettings installation;
    installation.serverAlias = login.serverName;
    installation.userName = login.user;
    installation.password = login.password;
    installation.rolePassword = login.rolePassword;
    installation.save(dir.filePath(QStringLiteral("settings.ini")));
    qputenv("R206_SETTINGS", dir.filePath(QStringLiteral("settings.ini")).toUtf8());

    void *library = nullptr;
    DBSyncFn dbSync = nullptr;
    OpenFn open = nullptr;
    ExitFn libExit = nullptr;

    auto sessionRows = [&] {
        db::Query rows;
        rows.setDatabase(&host);
        rows.setSql(QStringLiteral("insert into orvel.orvel_session (name, c_value, n_value) "
                                   "select '*BDE*LANGUAGE', '3', 1 from dual"));
        rows.execSql();
    };

    const QStringList steps = QString::fromLocal8Bit(argv[1]).split(QLatin1Char(','));
    for (const QString &step : steps) {
        QString outcome;
        if (step == QLatin1String("load")) {
            library = dlopen(PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
            if (!library) {
                outcome = QStringLiteral("error: ") + QString::fromLocal8Bit(dlerror());
            } else {
                dbSync = reinterpret_cast<DBSyncFn>(dlsym(library, "DBSync"));
                open = reinterpret_cast<OpenFn>(dlsym(library, "Ex_F_RRelatorioEmbarqueRastreabilidade_v2"));
                libExit = reinterpret_cast<ExitFn>(dlsym(library, "LibExit"));
                outcome = dbSync && open && libExit ? QStringLiteral("ok") : QStringLiteral("error: export missing");
            }
        } else if (step == QLatin1String("sync")) {
            sessionRows();
            outcome = attempt([&] {
                dbSync(0, reinterpret_cast<std::uintptr_t>(host.handle()), 0);
                const QObject *dispatcher = pluginObject("siLangDispatcher_Main");
                return dispatcher ? QStringLiteral("ok language %1").arg(dispatcher->property("ActiveLanguage").toInt())
                                  : QStringLiteral("ok without data module");
            });
        } else if (step == QLatin1String("nullsync")) {
            outcome = attempt([&] {
                dbSync(0, 0, 0);
                return QStringLiteral("ok");
            });
        } else if (step == QLatin1String("open")) {
            outcome = attempt([&] {
                const int before = visibleReportWindows();
                open(0, 0);
                return visibleReportWindows() == before + 1 ? QStringLiteral("ok") : QStringLiteral("no window");
            });
        } else if (step == QLatin1String("exit")) {
            outcome = attempt([&] {
                libExit();
                return pluginObject("DataModule_Library") ? QStringLiteral("data module left")
                                                          : QStringLiteral("ok");
            });
        } else if (step == QLatin1String("unload")) {
            outcome = dlclose(library) == 0 ? QStringLiteral("ok") : QString::fromLocal8Bit(dlerror());
            library = nullptr;
            dbSync = nullptr;
            open = nullptr;
            libExit = nullptr;
        } else {
            std::fprintf(stderr, "unknown step %s\n", qPrintable(step));
            return 2;
        }
        std::printf("%s: %s\n", qPrintable(step), qPrintable(outcome));
        std::fflush(stdout);
    }

    // The host's own connection is untouched, whatever the plug-in went through.
    const QString hostOutcome = attempt([&] {
        db::Query probe;
        probe.setDatabase(&host);
        probe.setSql(QStringLiteral("select count(*) from orvel.orvel_session"));
        probe.open();
        return host.state() == db::Database::State::OwnConnection ? QStringLiteral("ok") : QStringLiteral("not its own");
    });
    std::printf("host: %s\n", qPrintable(hostOutcome));
    return 0;
}
