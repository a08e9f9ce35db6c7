// The progress window of long work on the user interface's thread: shown only once the work has
// run half a second, stopping the work from its button, Esc or close box, stepping aside while the
// work waits for the user elsewhere, and a cancel that ends the action silently.
#include "framework/WorkProgress.h"

#include "platform/app/Abort.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

QDialog *progressWindow(QWidget &owner)
{
    return owner.findChild<QDialog *>("F_Progresso");
}

// Work that reports every few milliseconds for `ms` or until stopped; returns whether it went on.
bool work(int ms, const std::function<void()> &meanwhile = {})
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        if (!db::workMayGoOn("Paginando... página %1", 3, 0))
            return false;
        if (meanwhile)
            meanwhile();
        QThread::msleep(2);
    }
    return true;
}

} // namespace

class TestWorkProgress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        framework::WorkProgress::setShowAfter(500ms);
        framework::WorkProgress::setPumpInterval(40ms);
    }

    // Quick work shows nothing; after half a second the window says what is being done.
    void showsOnlyAfterHalfASecond()
    {
        QWidget owner;
        owner.show();
        framework::WorkProgress progress(&owner);
        QVERIFY(work(150));
        QVERIFY(progressWindow(owner) == nullptr);
        QVERIFY(work(600));
        QDialog *window = progressWindow(owner);
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowModality(), Qt::ApplicationModal);
        QCOMPARE(window->findChild<QLabel *>("L_Progresso")->text(), QString("Paginando... página 3"));
        QCOMPARE(window->findChild<QProgressBar *>("PB_Progresso")->maximum(), 0); // no total: busy
        QCOMPARE(window->findChild<QPushButton *>("B_Cancelar")->text(), QString("&Cancelar"));
    }

    // Until one interval has passed nothing else runs, so quick work is never found half done by a
    // timer or anything else; then it does.
    void quickWorkRunsNothingElse()
    {
        framework::WorkProgress::setPumpInterval(1000ms);
        QWidget owner;
        framework::WorkProgress progress(&owner);
        bool ran = false;
        QTimer::singleShot(0, &owner, [&] { ran = true; });
        QVERIFY(work(10));
        QVERIFY(!ran);
        QVERIFY(work(1100));
        QVERIFY(ran);
    }

    // The button, Esc and the window's close box each stop the work; it stays stopped.
    void userStopsTheWork_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancelar") << "button";
        QTest::newRow("Esc") << "escape";
        QTest::newRow("close box") << "close";
    }
    void userStopsTheWork()
    {
        QFETCH(QString, how);
        framework::WorkProgress::setShowAfter(0ms);
        QWidget owner;
        owner.show();
        framework::WorkProgress progress(&owner);
        bool done = false;
        const bool wentOn = work(5000, [&] {
            QDialog *window = progressWindow(owner);
            if (done || !window || !window->isVisible())
                return;
            done = true;
            if (how == "button")
                QTest::mouseClick(window->findChild<QPushButton *>("B_Cancelar"), Qt::LeftButton);
            else if (how == "escape")
                QTest::keyClick(window, Qt::Key_Escape);
            else
                window->close();
        });
        QVERIFY(done);
        QVERIFY(!wentOn);
        QVERIFY(progress.cancelled());
        QVERIFY(!db::workMayGoOn("x"));
    }

    // While the work waits for the user in a dialog of its own, the window is hidden and nothing is
    // stopped; it comes back when the work goes on.
    void pausedStepsAside()
    {
        framework::WorkProgress::setShowAfter(0ms);
        framework::WorkProgress::setPumpInterval(0ms);
        QWidget owner;
        owner.show();
        framework::WorkProgress progress(&owner);
        QVERIFY(work(20));
        QVERIFY(progressWindow(owner) && progressWindow(owner)->isVisible());
        {
            const db::PausedWork paused;
            QVERIFY(!progressWindow(owner)->isVisible());
            QVERIFY(db::workMayGoOn("x"));
        }
        QVERIFY(work(20));
        QVERIFY(progressWindow(owner)->isVisible());
    }

    // runWatched: a cancel becomes the silent abort, the window gone; other failures travel on; the
    // work's result comes back.
    void runWatchedEndsSilently()
    {
        framework::WorkProgress::setShowAfter(0ms);
        QWidget owner;
        owner.show();
        try {
            framework::runWatched(&owner, [&] {
                QTimer::singleShot(
                    0, &owner, [&] { progressWindow(owner)->findChild<QPushButton *>("B_Cancelar")->click(); });
                while (true) {
                    db::reportWork("Consultando o banco de dados");
                    QThread::msleep(1);
                }
            });
            QFAIL("not stopped");
        } catch (const app::Abort &) { }
        QVERIFY(progressWindow(owner) == nullptr);
        QVERIFY(!db::workWatched());
        QCOMPARE(framework::runWatched(&owner, [] { return 42; }), 42);
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error, framework::runWatched(&owner, [] { throw std::runtime_error("disk full"); }));
    }
};

QTEST_MAIN(TestWorkProgress)
#include "tst_work_progress.moc"
