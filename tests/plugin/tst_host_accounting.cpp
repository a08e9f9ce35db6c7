// The demo host's development aid against the loaded plug-in (a process of its own: the plug-in
// is loaded once per process).
#include "erp/host/AccountingErrorDemo.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/settings/InstallationSettings.h"
#include "support/ModalDriver.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <dlfcn.h>

namespace {
using DBSyncFn = void (*)(std::uint32_t, std::uintptr_t, std::uint32_t);
using ExitFn = void (*)();
} // namespace

class TestHostAccountingError : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The demo host's development aid: the accounting error raised on the host's session reaches the
    // loaded plug-in's error handling, which lists the gathered inconsistency and clears it.
    void accountingErrorFromTheHostReachesTheList()
    {
        erp::installDevelopmentDatabase();
        db::Database host;
        host.setDatabaseName("ERP_HOST");
        const erp::TestDatabaseLogin login = erp::openTestDatabase(host);
        QTemporaryDir dir;
        settings::InstallationSettings installation;
        installation.rolePassword = login.rolePassword;
        installation.save(dir.filePath("settings.ini"));
        qputenv("R206_SETTINGS", dir.filePath("settings.ini").toUtf8());
        QVERIFY(!raiseAccountingErrorInPlugin(host)); // no plug-in yet: nothing takes it

        void *library = dlopen(PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(library, dlerror());
        auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(library, "DBSync"));
        auto libExit = reinterpret_cast<ExitFn>(dlsym(library, "LibExit"));
        dbSync(0, reinterpret_cast<std::uintptr_t>(host.handle()), 0);

        QStringList shown;
        int rows = -1;
        ModalDriver list;
        ModalDriver anyOther; // an error window after it would say what went wrong
        list.arm([&](QWidget *modal) {
            shown << modal->objectName();
            if (auto *grid = modal->findChild<QTableView *>("cxGrid1"))
                rows = grid->model()->rowCount();
            ModalDriver::click(modal, "B_Sair");
            anyOther.arm(
                [&](QWidget *next) {
                    if (auto *memo = next->findChild<QPlainTextEdit *>("Memo1"))
                        shown << memo->toPlainText();
                    next->close();
                },
                300);
        });
        QVERIFY(raiseAccountingErrorInPlugin(host));
        QCOMPARE(shown, QStringList{"F_ProcessarContabilizacaoInconsistencia"});
        QCOMPARE(rows, 1);
        db::Query count;
        count.setDatabase(&host);
        count.setSql("select count(*) from orvel_fis.inconsistencia_contabilizacao");
        count.open();
        QCOMPARE(count.field(0).asInteger(), qint64(0));

        libExit();
        QCOMPARE(dlclose(library), 0);
    }
};

QTEST_MAIN(TestHostAccountingError)
#include "tst_host_accounting.moc"
