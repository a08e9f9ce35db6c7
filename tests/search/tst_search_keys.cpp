// Which key does what, by generation and by where the focus stands.
#include "search/KeyRules.h"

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
};

QTEST_MAIN(TestSearchKeys)
#include "tst_search_keys.moc"
