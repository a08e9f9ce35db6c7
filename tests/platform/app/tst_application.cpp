#include "platform/app/Application.h"
#include "platform/app/Beep.h"
#include "platform/format/FormatSettings.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;
using app::Application;

namespace {

// An owned object that frees another owned object when it goes, as a window freeing its helper would.
class Holder : public QObject
{
public:
    QPointer<QObject> helper;
    ~Holder() override { Application::instance().release(helper); }
};

} // namespace

class ApplicationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void oneInstanceUntilShutdown();
    void ownedObjectsGoMostRecentFirst();
    void objectsDeletedElsewhereAreSkipped();
    void releaseFreesOneNow();
    void adoptingTwiceFreesOnce();
    void destructorsMayReleaseOtherOwnedObjects();
    void mainWindowIsHiddenAndCreatedOnce();
    void defaultFormatsKeepTheUserSeparators();
    void beepsAreCounted();

private:
    // Names the object and notes the name when it is destroyed. The list is a member: a fault could
    // free objects after a case has returned.
    template <class T>
    T *named(T *object, const QString &name)
    {
        object->setObjectName(name);
        connect(object, &QObject::destroyed, this, [this, name] { m_destroyed << name; });
        return object;
    }

    QStringList m_destroyed;
};

void ApplicationTest::init()
{
    m_destroyed.clear();
}

void ApplicationTest::cleanup()
{
    Application::shutdown();
}

void ApplicationTest::oneInstanceUntilShutdown()
{
    Application &first = Application::instance();
    QCOMPARE(&Application::instance(), &first);
    QVERIFY(Application::exists());
    first.setTitle(u"Relatórios"_s);
    Application::shutdown();
    QVERIFY(!Application::exists());
    QCOMPARE(Application::instance().title(), QGuiApplication::applicationDisplayName());
}

void ApplicationTest::ownedObjectsGoMostRecentFirst()
{
    Application &application = Application::instance();
    const QPointer<QObject> data = named(application.create<QObject>(), u"DataModule_Library"_s);
    const QPointer<QObject> window = named(application.create<QWidget>(), u"F_Erro"_s);
    auto *adopted = named(new QObject, u"F_PesquisaGlobal5"_s);
    application.adopt(adopted);
    QVERIFY(application.owns(data) && application.owns(window) && application.owns(adopted));

    Application::shutdown();
    QCOMPARE(m_destroyed, (QStringList{u"F_PesquisaGlobal5"_s, u"F_Erro"_s, u"DataModule_Library"_s}));
    QVERIFY(data.isNull() && window.isNull());
}

void ApplicationTest::objectsDeletedElsewhereAreSkipped()
{
    Application &application = Application::instance();
    named(application.create<QObject>(), u"first"_s);
    auto *middle = named(application.create<QWidget>(), u"middle"_s);
    named(application.create<QObject>(), u"last"_s);

    std::unique_ptr<QObject>(middle).reset(); // a window closed with delete-on-close, say
    QVERIFY(!application.owns(middle));
    application.destroyOwned();
    QCOMPARE(m_destroyed, (QStringList{u"middle"_s, u"last"_s, u"first"_s}));
}

void ApplicationTest::releaseFreesOneNow()
{
    Application &application = Application::instance();
    named(application.create<QObject>(), u"kept"_s);
    auto *preview = named(application.create<QWidget>(), u"F_Preview"_s);
    QObject notOwned;

    application.release(preview);
    QCOMPARE(m_destroyed, QStringList{u"F_Preview"_s});
    application.release(&notOwned);
    application.release(nullptr);
    QCOMPARE(m_destroyed, QStringList{u"F_Preview"_s});
    Application::shutdown();
    QCOMPARE(m_destroyed, (QStringList{u"F_Preview"_s, u"kept"_s}));
}

void ApplicationTest::adoptingTwiceFreesOnce()
{
    Application &application = Application::instance();
    auto *object = named(new QObject, u"twice"_s);
    application.adopt(object);
    application.adopt(object);
    application.adopt(nullptr);
    Application::shutdown();
    QCOMPARE(m_destroyed, QStringList{u"twice"_s});
}

void ApplicationTest::destructorsMayReleaseOtherOwnedObjects()
{
    Application &application = Application::instance();
    named(application.create<QObject>(), u"oldest"_s);
    auto *helper = named(application.create<QObject>(), u"helper"_s);
    auto *holder = application.create<Holder>();
    named(holder, u"holder"_s);
    holder->helper = helper;
    Application::shutdown();
    QCOMPARE(m_destroyed, (QStringList{u"helper"_s, u"holder"_s, u"oldest"_s}));
}

void ApplicationTest::mainWindowIsHiddenAndCreatedOnce()
{
    Application &application = Application::instance();
    QVERIFY(!application.hasMainWindow());
    QWidget *window = application.ensureMainWindow();
    QVERIFY(window);
    QCOMPARE(application.ensureMainWindow(), window);
    QCOMPARE(application.mainWindow(), window);
    QVERIFY(application.hasMainWindow());
    QVERIFY(!window->isVisible());
    QVERIFY(application.owns(window));

    const QPointer<QWidget> watch(window);
    Application::shutdown();
    QVERIFY(watch.isNull());
}

void ApplicationTest::defaultFormatsKeepTheUserSeparators()
{
    format::FormatSettings &settings = format::current();
    const format::FormatSettings saved = settings;
    settings.shortDateFormat = u"mm/dd/yy"_s;
    settings.decimalSeparator = u'·';
    settings.thousandSeparator = u'\'';
    Application::instance().applyDefaultFormats();
    const format::FormatSettings applied = settings;
    settings = saved;
    QCOMPARE(applied.shortDateFormat, u"dd/mm/yyyy"_s);
    QCOMPARE(applied.decimalSeparator, QChar(u'·'));
    QCOMPARE(applied.thousandSeparator, QChar(u'\''));
}

void ApplicationTest::beepsAreCounted()
{
    const int before = app::beepCount();
    app::beep();
    app::beep();
    QCOMPARE(app::beepCount() - before, 2);
}

QTEST_MAIN(ApplicationTest)
#include "tst_application.moc"
