#include "platform/app/Application.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

using app::Application;

// Runs without a QApplication of QtTest's, so each case can make and end its own.
class LifetimeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void needsAQApplication();
    void ownedWindowsGoBeforeQApplication();
    void shutdownBeforeQApplicationEnds();

private:
    // Members, not locals: a fault could free the objects after a case has returned.
    bool m_freedWhileQtAlive = false;
    int m_freed = 0;
};

namespace {

int argc = 1;
char arg0[] = "platform_app_lifetime";
char *argv[] = {arg0, nullptr};

} // namespace

void LifetimeTest::needsAQApplication()
{
    QVERIFY_THROWS_EXCEPTION(std::logic_error, Application::instance());
    QVERIFY(!Application::exists());
}

void LifetimeTest::ownedWindowsGoBeforeQApplication()
{
    {
        QApplication qtApplication(argc, argv);
        QWidget *window = Application::instance().create<QWidget>();
        window->show();
        connect(window, &QObject::destroyed, [this] { m_freedWhileQtAlive = qApp != nullptr; });
    }
    QVERIFY(m_freedWhileQtAlive);
    QVERIFY(!Application::exists());
}

void LifetimeTest::shutdownBeforeQApplicationEnds()
{
    // The plug-in's release runs first; QApplication's end must then find nothing left to do.
    {
        QApplication qtApplication(argc, argv);
        QObject *object = Application::instance().create<QObject>();
        connect(object, &QObject::destroyed, [this] { ++m_freed; });
        Application::shutdown();
        QCOMPARE(m_freed, 1);
    }
    QCOMPARE(m_freed, 1);
    QVERIFY(!Application::exists());
}

QTEST_APPLESS_MAIN(LifetimeTest)
#include "tst_lifetime.moc"
