// The language dispatcher, window translators and the controls' translation file.
#include "platform/lang/ControlsLocalizer.h"
#include "platform/lang/LangDispatcher.h"
#include "platform/lang/LangTranslator.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lang;

namespace {
// A window with a caption and one named child that has a caption and a hint.
struct FakeWindow
{
    QObject window;
    QObject *button;
    LangTranslator *translator;
    FakeWindow()
    {
        window.setProperty("windowTitle", "Relatorio");
        button = new QObject(&window);
        button->setObjectName("B_Sair");
        button->setProperty("text", "&Sair");
        button->setProperty("sql", "select 1");
        translator = new LangTranslator(&window, {"Portuguese", "Spanish", "English"});
        translator->addItem(QString(), "windowTitle", {"Relatorio", "Reporte", "Report"});
        translator->addItem("B_Sair", "text", {"&Sair", "&Salir", "E&xit"});
    }
    QStringList texts() const
    {
        return {window.property("windowTitle").toString(), button->property("text").toString()};
    }
};
} // namespace

class TestLang : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void translatorsFollowTheDispatcher_data()
    {
        QTest::addColumn<QList<int>>("languages");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("spanish") << QList<int>{2} << QStringList{"Reporte", "&Salir"};
        QTest::newRow("english") << QList<int>{3} << QStringList{"Report", "E&xit"};
        QTest::newRow("there and back") << QList<int>{2, 3, 1} << QStringList{"Relatorio", "&Sair"};
        QTest::newRow("unknown number keeps texts") << QList<int>{3, 7} << QStringList{"Report", "E&xit"};
        QTest::newRow("zero keeps texts") << QList<int>{2, 0} << QStringList{"Reporte", "&Salir"};
    }
    void translatorsFollowTheDispatcher()
    {
        QFETCH(QList<int>, languages);
        QFETCH(QStringList, texts);
        LangDispatcher dispatcher;
        FakeWindow first, second;
        first.translator->setDispatcher(&dispatcher);
        second.translator->setDispatcher(&dispatcher);
        for (int language : languages)
            dispatcher.setActiveLanguage(language);
        QCOMPARE(dispatcher.activeLanguage(), languages.last()); // passed on unchanged
        QCOMPARE(first.texts(), texts);
        QCOMPARE(second.texts(), texts);
        QCOMPARE(first.button->property("sql").toString(), QString("select 1"));
    }

    void newTranslatorTakesTheActiveLanguage()
    {
        LangDispatcher dispatcher;
        dispatcher.setActiveLanguage(3);
        FakeWindow window;
        window.translator->setDispatcher(&dispatcher);
        QCOMPARE(window.texts(), QStringList({"Report", "E&xit"}));
    }

    void destroyedTranslatorIsForgotten()
    {
        LangDispatcher dispatcher;
        FakeWindow kept;
        kept.translator->setDispatcher(&dispatcher);
        {
            FakeWindow gone;
            gone.translator->setDispatcher(&dispatcher);
        }
        dispatcher.setActiveLanguage(2);
        QCOMPARE(kept.texts(), QStringList({"Reporte", "&Salir"}));
    }

    void controlsLocalizerFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("traducaodevexpress.ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("; controls\n[Languages]\n0=English\n1=Português\n[0]\nDateEditToday=Today\n"
                   "[1]\nDateEditToday=Hoje\nGridNoData= Sem dados = nada \n");
        file.close();

        ControlsLocalizer localizer;
        localizer.loadFromFile(path);
        QCOMPARE(localizer.languageNames(), QStringList({"English", "Português"}));
        QCOMPARE(localizer.text("DateEditToday", "Today*"), QString("Today*")); // inactive
        localizer.setLanguage(1);
        localizer.setActive(true);
        QCOMPARE(localizer.text("DateEditToday", "Today*"), QString("Hoje"));
        QCOMPARE(localizer.text("GridNoData", "-"), QString("Sem dados = nada"));
        QCOMPARE(localizer.text("Missing", "built-in"), QString("built-in"));
        localizer.setLanguage(5);
        QCOMPARE(localizer.text("DateEditToday", "Today*"), QString("Today*"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, localizer.loadFromFile(dir.filePath("none.ini")));
    }
};

QTEST_GUILESS_MAIN(TestLang)
#include "tst_lang.moc"
