// Which key does what, by generation and by where the focus stands; the handlers the dialogs
// publish for the keys and menus.
#include "search/KeyRouting.h"
#include "search/PesquisaGlobal.h"
#include "search/PesquisaGlobal2.h"
#include "search/PesquisaGlobal5.h"
#include "search/PesquisaGlobal5Report.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using namespace search;
Q_DECLARE_METATYPE(search::Generation)
Q_DECLARE_METATYPE(search::FocusPlace)
Q_DECLARE_METATYPE(search::KeyAction)

class TestSearchKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keyAction_data()
    {
        QTest::addColumn<Generation>("generation");
        QTest::addColumn<FocusPlace>("place");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("wordSearch");
        QTest::addColumn<KeyAction>("action");
        const auto G5 = Generation::Fifth, G2 = Generation::Second, G1 = Generation::First;
        const auto box = FocusPlace::SearchBox, row = FocusPlace::SearchRow, grid = FocusPlace::Grid,
                   other = FocusPlace::Elsewhere;
        const int enter = Qt::Key_Return, pad = Qt::Key_Enter, esc = Qt::Key_Escape, f3 = Qt::Key_F3;
        QTest::newRow("5: Enter in the box searches, then the grid")
            << G5 << box << enter << true << KeyAction::SearchThenGrid;
        QTest::newRow("5: keypad Enter the same") << G5 << box << pad << true << KeyAction::SearchThenGrid;
        QTest::newRow("5: Enter elsewhere in the row confirms") << G5 << row << enter << true << KeyAction::Confirm;
        QTest::newRow("5: Enter in the grid confirms") << G5 << grid << enter << true << KeyAction::Confirm;
        QTest::newRow("5: Esc in the row cancels") << G5 << row << esc << true << KeyAction::Cancel;
        QTest::newRow("5: F3 searches") << G5 << grid << f3 << true << KeyAction::Search;
        QTest::newRow("5: F3 off in pgSingle") << G5 << grid << f3 << false << KeyAction::None;
        QTest::newRow("2: Enter in the row searches") << G2 << row << enter << true << KeyAction::SearchThenGrid;
        QTest::newRow("2: Enter in the grid confirms") << G2 << grid << pad << true << KeyAction::Confirm;
        QTest::newRow("2: F3 in the box searches") << G2 << box << f3 << true << KeyAction::Search;
        QTest::newRow("1: Enter in the row searches") << G1 << row << enter << true << KeyAction::SearchThenGrid;
        QTest::newRow("1: Enter in the grid confirms") << G1 << grid << enter << true << KeyAction::Confirm;
        QTest::newRow("1: no window menu") << G1 << other << enter << true << KeyAction::None;
        QTest::newRow("1: Esc from the grid only") << G1 << grid << esc << true << KeyAction::Cancel;
        QTest::newRow("1: Esc in the box does nothing") << G1 << box << esc << true << KeyAction::None;
        QTest::newRow("1: F3 from the grid only") << G1 << grid << f3 << true << KeyAction::Search;
        QTest::newRow("1: F3 in the box does nothing") << G1 << box << f3 << true << KeyAction::None;
        QTest::newRow("other keys are the controls'") << G5 << grid << int(Qt::Key_F4) << true << KeyAction::None;
    }
    void keyAction()
    {
        QFETCH(Generation, generation);
        QFETCH(FocusPlace, place);
        QFETCH(int, key);
        QFETCH(bool, wordSearch);
        QFETCH(KeyAction, action);
        QCOMPARE(search::keyAction(generation, place, key, wordSearch), action);
    }

    // A key the table names runs its one handler and goes no further; any other, and any key with
    // a modifier but the keypad's, is left to the controls.
    void routeKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("ran");
        QTest::newRow("F3") << int(Qt::Key_F3) << int(Qt::NoModifier) << "search";
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << "confirm";
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "confirm";
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << "cancel";
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier) << "";
        QTest::newRow("Shift+F3") << int(Qt::Key_F3) << int(Qt::ShiftModifier) << "";
        QTest::newRow("a letter") << int(Qt::Key_A) << int(Qt::NoModifier) << "";
    }
    void routeKey()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, ran);
        QStringList calls;
        const KeyHandlers handlers{[&] { calls << "search"; }, [&] { calls << "searchThenGrid"; },
            [&] { calls << "confirm"; }, [&] { calls << "cancel"; }};
        QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        event.ignore();
        const bool taken = search::routeKey(&event, Generation::Fifth, FocusPlace::Grid, true, handlers);
        QCOMPARE(taken, !ran.isEmpty());
        QCOMPARE(event.isAccepted(), taken);
        QCOMPARE(calls, ran.isEmpty() ? QStringList() : QStringList{ran});
    }

    void focusPlaceOf()
    {
        QWidget window;
        QWidget row(&window);
        QLineEdit box(&row);
        QLineEdit otherInRow(&row);
        QWidget grid(&window);
        QWidget viewport(&grid);
        QWidget outside(&window);
        QCOMPARE(search::focusPlaceOf(nullptr, &box, &grid, &row), FocusPlace::Elsewhere);
        QCOMPARE(search::focusPlaceOf(&box, &box, &grid, &row), FocusPlace::SearchBox);
        QCOMPARE(search::focusPlaceOf(&otherInRow, &box, &grid, &row), FocusPlace::SearchRow);
        QCOMPARE(search::focusPlaceOf(&grid, &box, &grid, &row), FocusPlace::Grid);
        QCOMPARE(search::focusPlaceOf(&viewport, &box, &grid, &row), FocusPlace::Grid);
        QCOMPARE(search::focusPlaceOf(&outside, &box, &grid, &row), FocusPlace::Elsewhere);
    }

    // The handlers keep their names in each dialog's meta-object, shared ones included.
    void publishedHandlers_data()
    {
        QTest::addColumn<const QMetaObject *>("dialog");
        QTest::addColumn<QString>("method");
        const QMetaObject *g1 = &TF_PesquisaGlobal::staticMetaObject, *g2 = &TF_PesquisaGlobal2::staticMetaObject,
                          *g5 = &TF_PesquisaGlobal5::staticMetaObject,
                          *g5r = &TF_PesquisaGlobal5Report::staticMetaObject;
        for (const char *name : {"B_OKClick()", "B_CancelaClick()", "OK1Click()", "Cancela1Click()",
                 "Pesquisar1Click()", "FormShow()", "Predicado(QString,QString)"}) {
            QTest::addRow("1 %s", name) << g1 << name;
            QTest::addRow("2 %s", name) << g2 << name;
            QTest::addRow("5 %s", name) << g5 << name;
            QTest::addRow("5Report %s", name) << g5r << name;
        }
        for (const char *name : {"Localizar1Click()", "Word_SearchChange()", "Word_SearchKeyDown(int)",
                 "B_LocalizaClick()", "QueryAfterOpen()"}) {
            QTest::addRow("5 %s", name) << g5 << name;
            QTest::addRow("5Report %s", name) << g5r << name;
        }
        QTest::newRow("2 Localizar1Click") << g2 << "Localizar1Click()";
        QTest::newRow("2 B_PesquisaClick") << g2 << "B_PesquisaClick()";
        QTest::newRow("2 DBGrid1KeyDown") << g2 << "DBGrid1KeyDown(int)";
        QTest::newRow("1 Pesquisar2Click") << g1 << "Pesquisar2Click()";
        QTest::newRow("1 GetResults") << g1 << "GetResults(int)";
        QTest::newRow("5 Open") << g5 << "Open(QString,int,int,int,search::pgStyle,QString)";
        QTest::newRow("5Report Open") << g5r << "Open()";
        QTest::newRow("5Report tick all") << g5r << "b_SelecionarTodosClick()";
    }
    void publishedHandlers()
    {
        QFETCH(const QMetaObject *, dialog);
        QFETCH(QString, method);
        const int index = dialog->indexOfMethod(method.toLatin1().constData());
        QVERIFY2(index >= 0, qPrintable(method));
        QCOMPARE(dialog->method(index).access(), QMetaMethod::Public);
    }
};

QTEST_MAIN(TestSearchKeys)
#include "tst_search_keys.moc"
