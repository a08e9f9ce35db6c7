// The keyboard of the base windows: the Enter rule, Esc through the context menu, Alt shortcuts.
#include "FormsSupport.h"
#include "support/ModalDriver.h"

#include "framework/NumEdit.h"
#include "framework/SpeedButton.h"
#include "platform/app/Beep.h"
#include "platform/app/ModalResult.h"

#include <QKeyEvent>

using namespace framework;

namespace {

// Counts the Enter keys that reach a control (after the window had its look at them).
class EnterCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return)
            ++count;
        return false;
    }
};

std::unique_ptr<Form> makeInputsWindow(const QString &kind, const std::function<void(QWidget &)> &resource = {})
{
    const auto bind = [&](auto &window) {
        if (resource)
            resource(window);
    };
    if (kind == "single")
        return makeForm<SingleWindow>(bind);
    if (kind == "print")
        return makeForm<ReportWindow>(bind);
    return makeForm<ConsultWindow>(bind);
}

} // namespace

class TestForm5Keys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void enterRule_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("hiddenColumn"); // -1: none
        QTest::addColumn<int>("column");       // the grid's current column before Enter
        QTest::addColumn<QString>("focusAfter");
        QTest::addColumn<int>("columnAfter");
        QTest::addColumn<bool>("controlGetsEnter");
        QTest::newRow("plain: one-line input") << "single" << "edCodigo" << -1 << 0 << "edNome" << 0 << false;
        QTest::newRow("plain: numeric input, last in tab order") << "single" << "edRomaneio" << -1 << 0 << "edCodigo" << 0 << false;
        QTest::newRow("plain: grid, middle column") << "single" << "grid" << -1 << 1 << "grid" << 2 << true;
        QTest::newRow("plain: grid, last column") << "single" << "grid" << -1 << 2 << "grid" << 0 << true;
        QTest::newRow("plain: grid, last shown column") << "single" << "grid" << 2 << 1 << "grid" << 0 << true;
        QTest::newRow("plain: grid, hidden column skipped") << "single" << "grid" << 1 << 0 << "grid" << 2 << true;
        QTest::newRow("plain: memo") << "single" << "memo" << -1 << 0 << "memo" << 0 << true;
        QTest::newRow("report: one-line input") << "print" << "edNome" << -1 << 0 << "grid" << 0 << false;
        QTest::newRow("report: numeric input") << "print" << "edRomaneio" << -1 << 0 << "edCodigo" << 0 << false;
        QTest::newRow("report: grid, last column") << "print" << "grid" << -1 << 2 << "grid" << 0 << true;
        QTest::newRow("report: memo") << "print" << "memo" << -1 << 0 << "memo" << 0 << true;
        QTest::newRow("consultation: one-line input") << "consult" << "edCodigo" << -1 << 0 << "edNome" << 0 << false;
    }
    void enterRule()
    {
        QFETCH(QString, kind);
        QFETCH(QString, start);
        QFETCH(int, hiddenColumn);
        QFETCH(int, column);
        QFETCH(QString, focusAfter);
        QFETCH(int, columnAfter);
        QFETCH(bool, controlGetsEnter);
        auto window = makeInputsWindow(kind, [](QWidget &w) {
            auto *edRomaneio = new TNumEdit(&w);
            edRomaneio->setObjectName("edRomaneio");
            edRomaneio->setGeometry(250, 60, 100, 22);
        });
        auto *grid = window->findChild<QTableView *>("grid");
        grid->setColumnHidden(hiddenColumn, true);
        grid->setCurrentIndex(grid->model()->index(1, column));
        auto *memo = window->findChild<QPlainTextEdit *>("memo");
        memo->setPlainText("ab");
        memo->moveCursor(QTextCursor::End);
        QVERIFY(showActive(*window));
        QWidget *control = window->findChild<QWidget *>(start);
        control->setFocus();
        QCOMPARE(QApplication::focusWidget(), control);
        EnterCounter counter;
        control->installEventFilter(&counter);
        QSignalSpy activated(grid, &QAbstractItemView::activated);
        const int beeps = app::beepCount();

        QTest::keyClick(control, Qt::Key_Return);

        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
        QCOMPARE(counter.count, controlGetsEnter ? 1 : 0);
        QCOMPARE(app::beepCount(), beeps);
        QCOMPARE(grid->currentIndex(), grid->model()->index(1, start == "grid" ? columnAfter : column));
        QCOMPARE(activated.count(), start == "grid" ? 1 : 0); // the grid handled the Enter too
        QCOMPARE(memo->toPlainText(), start == "memo" ? QString("ab\n") : QString("ab"));
    }

    void otherKeysPassUntouched()
    {
        auto window = makeInputsWindow("single");
        QVERIFY(showActive(*window));
        auto *edCodigo = window->findChild<QLineEdit *>("edCodigo");
        edCodigo->setFocus();
        QTest::keyClicks(edCodigo, "12a");
        QTest::keyClick(edCodigo, Qt::Key_Tab);
        QCOMPARE(edCodigo->text(), QString("12a"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("edNome"));
    }

    void escClosesAModalWindowFromAnyControl_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("focus");
        QTest::newRow("plain, one-line input") << "single" << "edCodigo";
        QTest::newRow("plain, grid") << "single" << "grid";
        QTest::newRow("plain, memo") << "single" << "memo";
        QTest::newRow("consultation, one-line input") << "consult" << "edNome";
    }
    void escClosesAModalWindowFromAnyControl()
    {
        QFETCH(QString, kind);
        QFETCH(QString, focus);
        auto window = makeInputsWindow(kind);
        ModalDriver driver;
        driver.arm([&](QWidget *modal) {
            QVERIFY(QTest::qWaitForWindowActive(modal));
            QWidget *control = modal->findChild<QWidget *>(focus);
            control->setFocus();
            QTest::keyClick(control, Qt::Key_Escape);
        });
        QCOMPARE(app::showModal(*window), app::ModalResult::Cancel);
        QVERIFY(driver.ran());
        QVERIFY(!driver.leftOpen());
    }

    void escAndAltSClickTheExitButton()
    {
        int clicks = 0;
        auto window = makeInputsWindow("single", [&](QWidget &w) {
            w.findChild<TSpeedButton *>("B_Sair")->setOnClick([&](QObject *) { ++clicks; });
        });
        QVERIFY(showActive(*window));
        auto *edCodigo = window->findChild<QLineEdit *>("edCodigo");
        edCodigo->setFocus();
        QTest::keyClick(edCodigo, Qt::Key_Escape);
        QCOMPARE(clicks, 1);
        QTest::keyClick(edCodigo, Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(clicks, 2);
        QVERIFY(window->isVisible()); // the exit button's own handler decides
    }

    void reportWindowIgnoresEsc()
    {
        auto window = makeInputsWindow("print");
        QVERIFY(showActive(*window));
        auto *edCodigo = window->findChild<QLineEdit *>("edCodigo");
        edCodigo->setFocus();
        QTest::keyClick(edCodigo, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(window->isVisible());
    }

    void altLetters_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("letter");
        QTest::addColumn<QString>("clicked"); // empty: no button
        QTest::newRow("plain: Alt+S") << "single" << int(Qt::Key_S) << "B_Sair";
        QTest::newRow("report: Alt+V") << "print" << int(Qt::Key_V) << "B_Visualiza";
        QTest::newRow("report: Alt+I") << "print" << int(Qt::Key_I) << "B_Imprime";
        QTest::newRow("report: Alt+S") << "print" << int(Qt::Key_S) << "B_Sair";
        QTest::newRow("report: Alt+X, export hidden") << "print" << int(Qt::Key_X) << "";
        QTest::newRow("report: Alt+E, send hidden") << "print" << int(Qt::Key_E) << "";
        QTest::newRow("consultation: Alt+L") << "consult" << int(Qt::Key_L) << "B_Localiza";
        QTest::newRow("consultation: Alt+D") << "consult" << int(Qt::Key_D) << "b_detalhe";
        QTest::newRow("consultation: Alt+G, chart hidden") << "consult" << int(Qt::Key_G) << "";
    }
    void altLetters()
    {
        QFETCH(QString, kind);
        QFETCH(int, letter);
        QFETCH(QString, clicked);
        QStringList clicks;
        auto window = makeInputsWindow(kind, [&](QWidget &w) {
            for (auto *button : w.findChildren<TSpeedButton *>())
                button->setOnClick([&](QObject *sender) { clicks << sender->objectName(); });
        });
        QVERIFY(showActive(*window));
        auto *edCodigo = window->findChild<QLineEdit *>("edCodigo");
        edCodigo->setFocus();
        QTest::keyClick(edCodigo, Qt::Key(letter), Qt::AltModifier);
        if (clicked.isEmpty()) {
            QTest::qWait(300); // a shortcut click completes after a short delay
            QCOMPARE(clicks, QStringList());
        } else {
            QTRY_COMPARE(clicks, QStringList{clicked});
        }
    }

    void altSClosesThePlainAndTheReportWindow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("plain") << "single";
        QTest::newRow("report") << "print";
    }
    void altSClosesThePlainAndTheReportWindow()
    {
        QFETCH(QString, kind);
        auto window = makeInputsWindow(kind);
        QVERIFY(showActive(*window));
        QTest::keyClick(window->findChild<QLineEdit *>("edNome"), Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(!window->isVisible());
    }
};

QTEST_MAIN(TestForm5Keys)
#include "tst_form5_keys.moc"
