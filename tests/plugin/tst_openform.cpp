// Opening report windows: the server-clock guard of the modal path, non-modal windows.
#include "PluginFixture.h"

#include "platform/db/DatabaseError.h"
#include "plugin/OpenForm.h"
#include "session/Lookups.h"
#include "support/ModalDriver.h"

#include <QDialog>
#include <QPointer>
#include <QTest>

namespace {
// Clock values count days, so a second is 1/86400 of one.
constexpr double kSecond = 1.0 / 86400;
// 3/24 of a day. The value 0.125 has an exact binary form, so adding it to the server values in
// clockBounds leaves no rounding error and the bound itself can be tested.
constexpr double kThreeHours = 0.125;
} // namespace

// Each test runs between init and cleanup with a fixture of its own. It sets the local clock or
// the window factory as it needs, then opens windows and watches them through QPointers, which
// turn null once a window is destroyed.
class TestOpenForm : public QObject
{
    Q_OBJECT
    std::unique_ptr<PluginFixture> m_fixture;

    // The local clock stands `offset` days from the server's, whenever it is read.
    static void localClockAt(double offset)
    {
        // The offset is captured by value because the function is kept and called after this one
        // has returned. The server's time is read afresh at each call, so the difference stays the
        // same however long the test takes.
        plugin::setLocalClock([offset] { return session::GetDataServidor() + offset; });
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<PluginFixture>();
        plugin::synchronise(m_fixture->host->handle());
    }
    void cleanup()
    {
        // Both hooks are set outside the fixture and would outlast it. The factories set below
        // capture locals of their test by reference, so they must be gone before the next test
        // runs.
        plugin::setLocalClock({});
        plugin::setReportWindowFactory({});
        m_fixture.reset();
    }

    void clockBounds_data()
    {
        // The difference is in days. The bound is inclusive both ways: 0.125 still agrees, while
        // one second more does not.
        QTest::addColumn<double>("localMinusServer");
        QTest::addColumn<bool>("agree");
        QTest::newRow("same") << 0.0 << true;
        QTest::newRow("exactly three hours ahead") << kThreeHours << true;
        QTest::newRow("exactly three hours behind") << -kThreeHours << true;
        QTest::newRow("three hours and a second ahead") << kThreeHours + kSecond << false;
        QTest::newRow("three hours and a second behind") << -kThreeHours - kSecond << false;
        QTest::newRow("a day apart") << 1.0 << false;
    }
    void clockBounds()
    {
        QFETCH(double, localMinusServer);
        QFETCH(bool, agree);
        // 45999.9375 is 22:30, and three hours later is 46000.0625, or 01:30 the next day. The two
        // must still agree, so the comparison has to cover the whole value and not just the time
        // of day.
        for (const double server : {46000.5, 0.0, 45999.9375}) // an afternoon, day zero, a late evening
            QCOMPARE(plugin::clocksAgree(server, server + localMinusServer), agree);
    }

    void modalWindowBehindTheClockGuard_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<bool>("shown");
        // These rows keep a minute away from the bound because real time passes between the clock
        // readings in this path. The exact edge is left to clockBounds, which works on fixed
        // numbers.
        QTest::newRow("a minute within, ahead") << kThreeHours - 60 * kSecond << true;
        QTest::newRow("a minute within, behind") << -kThreeHours + 60 * kSecond << true;
        QTest::newRow("a minute beyond, ahead") << kThreeHours + 60 * kSecond << false;
        QTest::newRow("a minute beyond, behind") << -kThreeHours - 60 * kSecond << false;
    }
    void modalWindowBehindTheClockGuard()
    {
        QFETCH(double, offset);
        QFETCH(bool, shown);
        localClockAt(offset);
        QPointer<QDialog> window = app::Application::instance().create<QDialog>();
        window->setObjectName("F_Test");
        ModalDriver driver;
        QString modalName;
        ModalDriver::BoxSnapshot box;
        // The handler is armed first because OpenForm does not return until its modal window is
        // dismissed. A QMessageBox is also a QDialog, so it is tested for first: the warning is
        // recorded and answered with OK, and the report window is rejected.
        driver.arm([&](QWidget *modal) {
            modalName = modal->objectName();
            if (qobject_cast<QMessageBox *>(modal)) {
                box = ModalDriver::snapshot(modal);
                ModalDriver::click(modal, "OK");
            } else {
                static_cast<QDialog *>(modal)->reject();
            }
        });
        plugin::OpenForm(window, true);
        QVERIFY(driver.ran());
        QVERIFY(window.isNull()); // freed in both cases
        if (shown) {
            QCOMPARE(modalName, QString("F_Test"));
        } else {
            QCOMPARE(box.text, QString::fromUtf8(plugin::kClockWarning));
            QCOMPARE(box.icon, QMessageBox::Warning);
            QCOMPARE(box.buttons, QStringList{"OK"});
        }
    }

    void failingClockReadStillFreesTheWindow()
    {
        // The connection is closed before its server name is changed, so that the next read has to
        // connect again and fails on a path that does not exist.
        m_fixture->database1().close();
        m_fixture->database1().params().lines() = QStringList{"SERVER NAME=/no/such/place"};
        QPointer<QDialog> window = app::Application::instance().create<QDialog>();
        // The exception has to reach the caller, yet the window passed in must already be
        // destroyed by then.
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, plugin::OpenForm(window, true));
        QVERIFY(window.isNull());
    }

    void nonModalWindowsIgnoreTheClockAndStayIndependent()
    {
        // 10 × 0.125 is 1.25 days, far beyond the three hours at which a modal window is refused.
        localClockAt(10 * kThreeHours);
        QList<QPointer<QDialog>> made;
        plugin::setReportWindowFactory([&] {
            auto *window = new QDialog;
            made << window;
            return window;
        });
        plugin::openReportWindow(false);
        plugin::openReportWindow(false);
        QCOMPARE(made.size(), 2);
        QVERIFY(made[0] != made[1]);
        QVERIFY(made[0]->isVisible() && made[1]->isVisible());
        // The application owns both windows, so the test deletes neither.
        QVERIFY(app::Application::instance().owns(made[0]) && app::Application::instance().owns(made[1]));

        made[0]->close(); // hides, stays allocated
        QVERIFY(!made[0].isNull());
        QVERIFY(!made[0]->isVisible());
        QVERIFY(made[1]->isVisible());
    }

    void eachModalCallMakesAFreshWindow()
    {
        // With no offset the clock guard lets the window through, so the only modal window to
        // dismiss is the report itself.
        localClockAt(0);
        QList<QPointer<QDialog>> made;
        plugin::setReportWindowFactory([&] {
            auto *window = new QDialog;
            made << window;
            return window;
        });
        // Each call blocks until its window is rejected, so each needs a driver armed beforehand.
        for (int call = 0; call < 2; ++call) {
            ModalDriver driver;
            driver.arm([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
            plugin::openReportWindow(true);
            QVERIFY(driver.ran());
        }
        QCOMPARE(made.size(), 2);
        // Unlike the closed non-modal window, which stays allocated, a modal one is gone when its
        // call returns.
        QVERIFY(made[0].isNull() && made[1].isNull());
    }
};

QTEST_MAIN(TestOpenForm)
#include "tst_openform.moc"
