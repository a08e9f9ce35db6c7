// The plug-in as the host sees it: a shared library loaded, synchronised, released and unloaded.
#include "support/TestDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/settings/InstallationSettings.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <dlfcn.h>

namespace {
using DBSyncFn = void (*)(std::uint32_t, std::uintptr_t, std::uint32_t);
using OpenFn = void (*)(std::uint32_t, std::uint8_t);
using ExitFn = void (*)();

QObject *pluginObject(const char *name)
{
    return qApp->findChild<QObject *>(QString::fromLatin1(name));
}
} // namespace

class TestLibrary : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadSyncReleaseUnload()
    {
        erp::installDevelopmentDatabase();
        db::Database host;
        host.setDatabaseName("ERP_HOST");
        const erp::TestDatabaseLogin login = erp::openTestDatabase(host);
        QTemporaryDir dir;
        settings::InstallationSettings installation;
        installation.rolePassword = login.rolePassword;
        installation.userName = "ORVEL_LEITURA";
        installation.save(dir.filePath("settings.ini"));
        qputenv("R206_SETTINGS", dir.filePath("settings.ini").toUtf8());

        db::Query rows;
        rows.setDatabase(&host);
        rows.setSql("insert into orvel.orvel_session (name, c_value, n_value) "
                    "select '*BDE*LANGUAGE', '3', 1 from dual union all "
                    "select '*BDE*PASSWORD', 'secret', 2 from dual");
        rows.execSql();

        void *library = dlopen(PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(library, dlerror());
        auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(library, "DBSync"));
        auto open = reinterpret_cast<OpenFn>(dlsym(library, "Ex_F_RRelatorioEmbarqueRastreabilidade_v2"));
        auto libExit = reinterpret_cast<ExitFn>(dlsym(library, "LibExit"));
        QVERIFY(dbSync && open && libExit);

        QObject *dataModule = pluginObject("DataModule_Library");
        QVERIFY(dataModule);
        // Made at load, with the installation's settings read before the host synchronised.
        db::Database *configured = db::Session::defaultSession().findDatabase("Data_Base");
        QVERIFY(configured);
        QCOMPARE(configured->params().valueOr("USER NAME"), QString("ORVEL_LEITURA"));
        QCOMPARE(configured->params().valueOr("SQLPASSTHRU MODE"), QString("SHARED AUTOCOMMIT"));

        dbSync(0, reinterpret_cast<std::uintptr_t>(host.handle()), 0);
        db::Database *database1 = db::Session::defaultSession().findDatabase("Data_Base");
        QCOMPARE(database1->state(), db::Database::State::AdoptedHandle);
        QCOMPARE(database1->params().names(), QStringList({"LANGUAGE", "PASSWORD"}));
        QObject *dispatcher = pluginObject("siLangDispatcher_Main");
        QVERIFY(dispatcher);
        QCOMPARE(dispatcher->property("ActiveLanguage").toInt(), 3);

        libExit();
        QVERIFY(!pluginObject("DataModule_Library"));
        QVERIFY(!db::Session::defaultSession().findDatabase("Data_Base"));
        QCOMPARE(dlclose(library), 0);

        // The host's connection is still its own and usable.
        QCOMPARE(host.state(), db::Database::State::OwnConnection);
        db::Query count;
        count.setDatabase(&host);
        count.setSql("select count(*) from orvel.orvel_session");
        count.open();
        QCOMPARE(count.field(0).asInteger(), qint64(0));
    }
};

QTEST_MAIN(TestLibrary)
#include "tst_library.moc"
