// The export opens the R206 window, as the host calls it: non-modal (shown, the call returns) and
// modal (behind the clock guard, freed when it closes).
#include "platform/db/Database.h"
#include "platform/settings/InstallationSettings.h"
#include "support/ModalDriver.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <dlfcn.h>

namespace {
using DBSyncFn = void (*)(std::uint32_t, std::uintptr_t, std::uint32_t);
using OpenFn = void (*)(std::uint32_t, std::uint8_t);
using ExitFn = void (*)();

QList<QWidget *> reportWindows()
{
    QList<QWidget *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "F_RRelatorioEmbarqueRastreabilidade_v2")
            found << w;
    return found;
}
} // namespace

class TestExportWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exportOpensTheWindow()
    {
        erp::installDevelopmentDatabase();
        db::Database host;
        host.setDatabaseName("ERP_HOST");
        erp::TestDatabaseOptions options;
        options.seed = erp::Seed::Demo;
        options.defaultCompany = "1";
        const erp::TestDatabaseLogin login = erp::openTestDatabase(host, options);
        QTemporaryDir dir;
        settings::InstallationSettings installation;
        installation.serverAlias = login.serverName;
        installation.userName = login.user;
        installation.password = login.password;
        installation.rolePassword = login.rolePassword;
        installation.save(dir.filePath("settings.ini"));
        qputenv("R206_SETTINGS", dir.filePath("settings.ini").toUtf8());

        void *library = dlopen(PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(library, dlerror());
        auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(library, "DBSync"));
        auto open = reinterpret_cast<OpenFn>(dlsym(library, "Ex_F_RRelatorioEmbarqueRastreabilidade_v2"));
        auto libExit = reinterpret_cast<ExitFn>(dlsym(library, "LibExit"));
        QVERIFY(dbSync && open && libExit);
        dbSync(0, reinterpret_cast<std::uintptr_t>(host.handle()), 0);

        // Non-modal: the call returns with the window shown and its defaults in place.
        open(0, 0);
        QCOMPARE(reportWindows().size(), 1);
        QWidget *modeless = reportWindows().at(0);
        QVERIFY(modeless->isVisible());
        QVERIFY(modeless->findChild<QComboBox *>("DBLookupComboBox1")->currentText().contains("01)"));
        QCOMPARE(modeless->findChild<QLabel *>("lbRomaneio")->text(), QString("< Todos >"));
        QCOMPARE(modeless->windowTitle(), QString("R206 - Relatório de Embarque Rastreabilidade"));

        // Modal: a second, independent window; the call returns once it closed, and it is freed.
        QPointer<QWidget> modal;
        ModalDriver driver;
        driver.arm([&](QWidget *window) {
            modal = window;
            ModalDriver::click(window, "B_Sair");
        });
        open(0, 1);
        QVERIFY(driver.ran());
        QVERIFY(!driver.leftOpen());
        QVERIFY(modal.isNull());
        QCOMPARE(reportWindows(), QList<QWidget *>{modeless});

        modeless->close();
        libExit();
        QCOMPARE(dlclose(library), 0);
    }
};

QTEST_MAIN(TestExportWindow)
#include "tst_export_window.moc"
