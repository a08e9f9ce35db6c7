// Which error handling a failing action of a plug-in window meets: the default error box before
// DBSync, the error window after it, and the default box again once LibExit freed the error window
// (a window left open must not call a freed handler). A silent abort never reaches any of them.
#include "PluginFixture.h"

#include "errors/Erro.h"
#include "platform/app/Abort.h"
#include "platform/app/Dialogs.h"
#include "platform/app/Guard.h"
#include "platform/db/DatabaseError.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QtTest>

namespace {
enum class Stage { Loaded, Synchronised, Released };

// What the user sees when an action of a still-open window fails with `error`.
QString seenFor(const std::function<void()> &failingAction)
{
    QString seen;
    ModalDriver driver;
    driver.arm(
        [&](QWidget *modal) {
            seen = modal->objectName();
            if (auto *erro = qobject_cast<errors::TF_Erro *>(modal))
                erro->SpeedButton1->click();
            else
                ModalDriver::click(modal, QStringLiteral("OK"));
        },
        300);
    app::guard(failingAction);
    return seen;
}
} // namespace

class TestErrorHook : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void failingActionMeetsTheHandlerOfItsStage_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("seen");
        QTest::newRow("before DBSync: the default box") << int(Stage::Loaded) << QString::fromLatin1(app::errorBoxName);
        QTest::newRow("after DBSync: the error window") << int(Stage::Synchronised) << "F_Erro";
        QTest::newRow("after LibExit: the default box, no freed handler")
            << int(Stage::Released) << QString::fromLatin1(app::errorBoxName);
    }

    void failingActionMeetsTheHandlerOfItsStage()
    {
        QFETCH(int, stage);
        QFETCH(QString, seen);
        PluginFixture fixture;
        // A non-modal window of the plug-in, still open through every stage.
        QWidget *open = app::Application::instance().create<QWidget>();
        open->show();
        if (stage >= int(Stage::Synchronised))
            plugin::synchronise(fixture.host->handle());
        if (stage >= int(Stage::Released))
            plugin::release();
        QVERIFY(open->isVisible());

        QCOMPARE(seenFor([] { db::raiseOracleError(942, QStringLiteral("table or view does not exist")); }), seen);
        QCOMPARE(seenFor([] { app::silentAbort(); }), QString());
    }
};

QTEST_MAIN(TestErrorHook)
#include "tst_errorhook.moc"
