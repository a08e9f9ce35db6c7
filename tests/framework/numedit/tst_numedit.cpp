#include "NumEditWindow.h"
#include "platform/app/Dialogs.h"
#include "support/ModalDriver.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>

using namespace numedittest;

namespace {

constexpr double largest = std::numeric_limits<double>::max();
constexpr double infinity = std::numeric_limits<double>::infinity();

// What the control's handlers and signals saw.
struct Events
{
    int enters = 0;
    int exits = 0;
    int outOfRange = 0;
    int signalExits = 0;
    int signalOutOfRange = 0;
    QString textOnEnter;
    TNumEdit *sender = nullptr;

    void watch(TNumEdit *edit, bool assignOutOfRange)
    {
        edit->setOnEnter([this](TNumEdit *e) {
            ++enters;
            textOnEnter = e->text();
        });
        edit->setOnExit([this](TNumEdit *) { ++exits; });
        if (assignOutOfRange) {
            edit->setOnOutOfRange([this](TNumEdit *e) {
                ++outOfRange;
                sender = e;
            });
        }
        QObject::connect(edit, &TNumEdit::Exit, edit, [this] { ++signalExits; });
        QObject::connect(edit, &TNumEdit::OutOfRange, edit, [this] { ++signalOutOfRange; });
    }
};

// The horizontal extent of the dark pixels (the text) inside the frame.
std::pair<int, int> inkExtent(const QImage &image)
{
    int left = image.width();
    int right = -1;
    for (int y = 4; y < image.height() - 4; ++y) {
        for (int x = 4; x < image.width() - 4; ++x) {
            if (qGray(image.pixel(x, y)) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

} // namespace

class NumEditTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void publishedProperties_data();
    void publishedProperties();
    void textToValue_data();
    void textToValue();
    void valueWritesThePlainForm_data();
    void valueWritesThePlainForm();
    void valuesBeyondADouble();
    void decimalsRewriteTheText();
    void focusArrivalNormalisesAndSelectsAll_data();
    void focusArrivalNormalisesAndSelectsAll();
    void paintedTextFollowsTheFocus_data();
    void paintedTextFollowsTheFocus();
    void alignment_data();
    void alignment();
    void rangeCheck_data();
    void rangeCheck();
    void mendedValueLetsTheFocusGo();
    void messageFromTheRangeHandlerKeepsTheFocus();
    void neighbourIsNotCheckedWhenTheFocusStays();
    void switchingWindowsIsNotLeaving();
    void takingTheControlAwayIsNotLeaving_data();
    void takingTheControlAwayIsNotLeaving();
};

void NumEditTest::publishedProperties_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVariant>("onCreation");
    QTest::addColumn<QVariant>("written");
    QTest::newRow("Value") << QByteArray("Value") << QVariant(0.0) << QVariant(12.5);
    QTest::newRow("Decimals") << QByteArray("Decimals") << QVariant(2) << QVariant(3);
    QTest::newRow("Alignment") << QByteArray("Alignment") << QVariant::fromValue(TNumEdit::taRightJustify)
                               << QVariant::fromValue(TNumEdit::taCenter);
    QTest::newRow("ShowSeparator") << QByteArray("ShowSeparator") << QVariant(true) << QVariant(false);
    QTest::newRow("MinValue") << QByteArray("MinValue") << QVariant(0.0) << QVariant(1.0);
    QTest::newRow("MaxValue") << QByteArray("MaxValue") << QVariant(0.0) << QVariant(10.0);
}

void NumEditTest::publishedProperties()
{
    QFETCH(QByteArray, name);
    QFETCH(QVariant, onCreation);
    QFETCH(QVariant, written);
    const ScopedSeparators separators("pt_BR");
    TNumEdit edit;
    QCOMPARE(edit.text(), QString());
    QCOMPARE(edit.property(name), onCreation);
    QVERIFY(edit.setProperty(name, written));
    QCOMPARE(edit.property(name), written);
}

void NumEditTest::textToValue_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    const QString pt = "pt_BR";
    QTest::newRow("empty") << pt << "" << 0.0;
    QTest::newRow("lone minus") << pt << "-" << 0.0;
    QTest::newRow("lone separator") << pt << "," << 0.0;
    QTest::newRow("thousands separators skipped") << pt << "1.234,56" << 1234.56;
    QTest::newRow("negative") << pt << "-12,5" << -12.5;
    QTest::newRow("second separator skipped") << pt << "12,3,4" << 12.34;
    QTest::newRow("letters skipped") << pt << "R$ 1a2,5x" << 12.5;
    QTest::newRow("minus counts only first") << pt << "5-" << 5.0;
    QTest::newRow("minus behind a blank") << pt << " -5" << 5.0;
    QTest::newRow("two minus signs") << pt << "--5" << -5.0;
    QTest::newRow("separator first") << pt << ",5" << 0.5;
    QTest::newRow("minus zero is plain zero") << pt << "-0,00" << 0.0;
    QTest::newRow("thirty digits") << pt << "123456789012345678901234567890" << 1.2345678901234568e29;
    QTest::newRow("beyond a double") << pt << "1" + QString(400, '0') << largest;
    QTest::newRow("beyond a double, negative") << pt << "-" + QString(400, '9') + ",5" << -largest;
    QTest::newRow("too small for a double") << pt << "0," + QString(400, '0') + "1" << 0.0;
    QTest::newRow("en_US: thousands separators skipped") << "en_US" << "1,234.56" << 1234.56;
    QTest::newRow("en_US: the comma is no separator") << "en_US" << "1.234,56" << 1.23456;
}

void NumEditTest::textToValue()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(double, value);
    const ScopedSeparators separators(locale);
    TNumEdit edit;
    const double read = edit.TextToValue(text);
    QCOMPARE(read, value);
    QCOMPARE(std::signbit(read), std::signbit(value));
    // The value of the control is that of its text.
    edit.setText(text);
    QCOMPARE(edit.value(), value);
}

void NumEditTest::valueWritesThePlainForm_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("number");
    QTest::addColumn<double>("readBack");
    const QString pt = "pt_BR";
    QTest::newRow("places cut") << pt << 2 << 1234567.891 << "1234567,89" << "1.234.567,89" << 1234567.89;
    QTest::newRow("en_US") << "en_US" << 2 << 1234567.891 << "1234567.89" << "1,234,567.89" << 1234567.89;
    QTest::newRow("negative") << pt << 2 << -1234.5 << "-1234,50" << "-1.234,50" << -1234.5;
    QTest::newRow("no places, half rounds up") << pt << 0 << 1234.5 << "1235" << "1.235" << 1235.0;
    QTest::newRow("half rounds away from zero") << pt << 2 << 0.125 << "0,13" << "0,13" << 0.13;
    QTest::newRow("rounds to zero without sign") << pt << 2 << -0.004 << "0,00" << "0,00" << 0.0;
    QTest::newRow("rounding carries") << pt << 2 << 999.999 << "1000,00" << "1.000,00" << 1000.0;
    QTest::newRow("three digits, no separator") << pt << 3 << 100.0 << "100,000" << "100,000" << 100.0;
    QTest::newRow("twenty-one digits") << pt << 2 << 1e20 << "100000000000000000000,00"
                                       << "100.000.000.000.000.000.000,00" << 1e20;
    QTest::newRow("twenty digits, negative") << pt << 1 << -1.5e19 << "-15000000000000000000,0"
                                             << "-15.000.000.000.000.000.000,0" << -1.5e19;
    QTest::newRow("not a number") << pt << 2 << std::numeric_limits<double>::quiet_NaN() << "0,00" << "0,00" << 0.0;
}

void NumEditTest::valueWritesThePlainForm()
{
    QFETCH(QString, locale);
    QFETCH(int, decimals);
    QFETCH(double, value);
    QFETCH(QString, plain);
    QFETCH(QString, number);
    QFETCH(double, readBack);
    const ScopedSeparators separators(locale);
    TNumEdit edit;
    edit.setDecimals(decimals);
    edit.setValue(value);
    QCOMPARE(edit.text(), plain);
    QCOMPARE(edit.paintedText(), number);
    QCOMPARE(edit.value(), readBack);
    edit.setShowSeparator(false);
    QCOMPARE(edit.paintedText(), plain);
}

void NumEditTest::valuesBeyondADouble()
{
    const ScopedSeparators separators("pt_BR");
    TNumEdit edit;
    for (const double sign : {1.0, -1.0}) {
        edit.setValue(sign * infinity);
        QCOMPARE(edit.value(), sign * largest);
        // Written out in full: an exponent would read back as another number.
        QCOMPARE(edit.text().size(), (sign < 0 ? 1 : 0) + 309 + 3);
        QVERIFY(edit.text().endsWith(",00"));
        edit.setValue(edit.value());
        QCOMPARE(edit.value(), sign * largest);
    }
}

void NumEditTest::decimalsRewriteTheText()
{
    const ScopedSeparators separators("pt_BR");
    NumEditWindow w;
    QVERIFY(w.show());
    QVERIFY(w.focusEdit());
    w.edit->setValue(1.5);
    QCOMPARE(marked(*w.edit), "[1,50]");

    const QList<std::pair<int, QString>> steps{{3, "[1,500]"}, {0, "[2]"}, {2, "[2,00]"}, {-1, "[2]"}, {300, "[2," + QString(255, '0') + "]"}};
    for (const auto &[decimals, text] : steps) {
        setMarked(*w.edit, w.edit->text() + "|");
        w.edit->setDecimals(decimals);
        QCOMPARE(marked(*w.edit), text);
    }
    QCOMPARE(w.edit->decimals(), 255);
}

void NumEditTest::focusArrivalNormalisesAndSelectsAll_data()
{
    QTest::addColumn<bool>("byClick");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("normalised");
    QTest::newRow("Tab, places completed") << false << "1,5" << "1,50";
    QTest::newRow("Tab, empty text") << false << "" << "0,00";
    QTest::newRow("Tab, pasted text") << false << "x1.234,567" << "1234,57";
    QTest::newRow("click, places completed") << true << "1,5" << "1,50";
    QTest::newRow("click, negative") << true << "-7" << "-7,00";
}

void NumEditTest::focusArrivalNormalisesAndSelectsAll()
{
    QFETCH(bool, byClick);
    QFETCH(QString, typed);
    QFETCH(QString, normalised);
    const ScopedSeparators separators("pt_BR");
    NumEditWindow w;
    Events events;
    events.watch(w.edit, false);
    QVERIFY(w.show());
    w.edit->setText(typed);

    if (byClick)
        QTest::mouseClick(w.edit, Qt::LeftButton, {}, QPoint(10, w.edit->height() / 2));
    else
        QTest::keyClick(w.other, Qt::Key_Tab);

    QVERIFY(w.edit->hasFocus());
    QCOMPARE(marked(*w.edit), "[" + normalised + "]");
    // The handler sees the normalised text.
    QCOMPARE(events.enters, 1);
    QCOMPARE(events.textOnEnter, normalised);

    // Once focused, a click places the caret.
    QTest::mouseClick(w.edit, Qt::LeftButton, {}, QPoint(10, w.edit->height() / 2));
    QVERIFY(!w.edit->hasSelectedText());
    QCOMPARE(events.enters, 1);
}

void NumEditTest::paintedTextFollowsTheFocus_data()
{
    QTest::addColumn<bool>("showSeparator");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("unfocused");
    QTest::newRow("number form") << true << "1234,5" << "1.234,50";
    QTest::newRow("plain form") << false << "1234,5" << "1234,50";
    QTest::newRow("empty") << true << "" << "0,00";
    QTest::newRow("negative millions") << true << "-1234567" << "-1.234.567,00";
    QTest::newRow("pasted text") << true << "ab1.234,5" << "1.234,50";
}

void NumEditTest::paintedTextFollowsTheFocus()
{
    QFETCH(bool, showSeparator);
    QFETCH(QString, typed);
    QFETCH(QString, unfocused);
    const ScopedSeparators separators("pt_BR");
    NumEditWindow w;
    w.edit->setShowSeparator(showSeparator);
    QVERIFY(w.show());
    QVERIFY(w.focusEdit());
    w.edit->setText(typed);
    QCOMPARE(w.edit->paintedText(), typed);

    QTest::keyClick(w.edit, Qt::Key_Tab);
    QVERIFY(w.other->hasFocus());
    QCOMPARE(w.edit->paintedText(), unfocused);
    QCOMPARE(w.edit->text(), typed); // leaving does not rewrite the text
}

void NumEditTest::alignment_data()
{
    QTest::addColumn<TNumEdit::TAlignment>("alignment");
    QTest::addColumn<Qt::Alignment>("qtAlignment");
    QTest::newRow("left") << TNumEdit::taLeftJustify << Qt::Alignment(Qt::AlignLeft);
    QTest::newRow("right") << TNumEdit::taRightJustify << Qt::Alignment(Qt::AlignRight);
    QTest::newRow("centre") << TNumEdit::taCenter << Qt::Alignment(Qt::AlignHCenter);
}

void NumEditTest::alignment()
{
    QFETCH(TNumEdit::TAlignment, alignment);
    QFETCH(Qt::Alignment, qtAlignment);
    const ScopedSeparators separators("pt_BR");
    NumEditWindow w;
    w.edit->setFixedWidth(200);
    w.edit->setValue(1);
    QVERIFY(w.show());

    // The formatted number, drawn by the control itself while unfocused.
    w.edit->setTextAlignment(TNumEdit::taLeftJustify == alignment ? TNumEdit::taCenter : TNumEdit::taLeftJustify);
    w.edit->setTextAlignment(alignment);
    const auto [left, right] = inkExtent(w.edit->grab().toImage());
    QVERIFY(left < right);
    const int width = w.edit->width();
    switch (alignment) {
    case TNumEdit::taLeftJustify:
        QVERIFY2(left < width / 4, qPrintable(QString::number(left)));
        break;
    case TNumEdit::taRightJustify:
        QVERIFY2(right > width * 3 / 4, qPrintable(QString::number(right)));
        break;
    case TNumEdit::taCenter:
        QVERIFY2(std::abs((left + right) / 2 - width / 2) < width / 10, qPrintable(QString::number(left + right)));
        break;
    }

    // Focused, the input draws its own text with the same alignment; a change selects all.
    QVERIFY(w.focusEdit());
    QCOMPARE(w.edit->alignment() & Qt::AlignHorizontal_Mask, qtAlignment);
    w.edit->setCursorPosition(0);
    w.edit->setTextAlignment(alignment == TNumEdit::taCenter ? TNumEdit::taLeftJustify : TNumEdit::taCenter);
    QCOMPARE(marked(*w.edit), "[1,00]");
}

void NumEditTest::rangeCheck_data()
{
    QTest::addColumn<double>("minValue");
    QTest::addColumn<double>("maxValue");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<bool>("handlerAssigned");

    struct Case
    {
        const char *name;
        double min;
        double max;
        const char *typed;
        bool passes;
    };
    const Case cases[] = {
        {"no range", 0, 0, "-5", true},
        {"inside", 1, 10, "5,5", true},
        {"lower bound", 1, 10, "1", true},
        {"upper bound", 1, 10, "10", true},
        {"below", 1, 10, "0", false},
        {"above", 1, 10, "11", false},
        {"empty text below", 1, 10, "", false},
        {"min 1 max 0 refuses 0", 1, 0, "0", false},
        {"min 1 max 0 refuses 1", 1, 0, "1", false},
        {"negative range", -10, 0, "-5", true},
        {"negative range, above", -10, 0, "1", false},
        {"max alone, below 0", 0, 10, "-1", false},
        {"max alone, empty text", 0, 10, "", true},
    };
    for (const Case &c : cases) {
        for (const bool assigned : {true, false}) {
            QTest::addRow("%s, %s", c.name, assigned ? "handler" : "no handler")
                << c.min << c.max << QString(c.typed) << c.passes << assigned;
        }
    }
}

void NumEditTest::rangeCheck()
{
    QFETCH(double, minValue);
    QFETCH(double, maxValue);
    QFETCH(QString, typed);
    QFETCH(bool, passes);
    QFETCH(bool, handlerAssigned);
    const ScopedSeparators separators("pt_BR");
    NumEditWindow w;
    w.edit->setMinValue(minValue);
    w.edit->setMaxValue(maxValue);
    Events events;
    events.watch(w.edit, handlerAssigned);
    QVERIFY(w.show());
    QVERIFY(w.focusEdit());
    w.edit->setText(typed);

    const BeepCounter beeped;
    QTest::keyClick(w.edit, Qt::Key_Tab);

    QCOMPARE(w.edit->text(), typed);
    if (passes) {
        QCOMPARE(QApplication::focusWidget(), w.other);
        QCOMPARE(events.exits, 1);
        QCOMPARE(events.signalExits, 1);
        QCOMPARE(events.signalOutOfRange, 0);
        QCOMPARE(events.outOfRange, 0);
        QCOMPARE(beeped.count(), 0);
        return;
    }
    QCOMPARE(QApplication::focusWidget(), w.edit);
    QVERIFY(w.edit->hasFocus());
    QCOMPARE(w.edit->selectedText(), typed);
    QCOMPARE(events.exits, 0);
    QCOMPARE(events.signalExits, 0);
    QCOMPARE(events.signalOutOfRange, 1);
    QCOMPARE(events.outOfRange, handlerAssigned ? 1 : 0);
    QCOMPARE(events.sender, handlerAssigned ? w.edit : nullptr);
    QCOMPARE(beeped.count(), handlerAssigned ? 0 : 1);
    QCOMPARE(w.edit->paintedText(), typed);
}

void NumEditTest::mendedValueLetsTheFocusGo()
{
    const ScopedSeparators separators("pt_BR");
    NumEditWindow w;
    w.edit->setMinValue(1);
    w.edit->setMaxValue(10);
    Events events;
    events.watch(w.edit, false);
    QVERIFY(w.show());
    QVERIFY(w.focusEdit());
    w.edit->setText("25");

    const BeepCounter beeped;
    QTest::mouseClick(w.other, Qt::LeftButton);
    QVERIFY(w.edit->hasFocus());
    QCOMPARE(marked(*w.edit), "[25]");
    QCOMPARE(beeped.count(), 1);

    QTest::keyClick(w.edit, '5'); // over the selection
    QTest::keyClick(w.edit, Qt::Key_Tab);
    QVERIFY(w.other->hasFocus());
    QCOMPARE(w.edit->text(), "5");
    QCOMPARE(events.exits, 1);
    QCOMPARE(events.enters, 1);
    QCOMPARE(beeped.count(), 1);
}

void NumEditTest::messageFromTheRangeHandlerKeepsTheFocus()
{
    const ScopedSeparators separators("pt_BR");
    NumEditWindow w;
    w.edit->setMinValue(1);
    w.edit->setMaxValue(10);
    Events events;
    events.watch(w.edit, false);
    ModalDriver driver;
    w.edit->setOnOutOfRange([&driver](TNumEdit *) {
        driver.armClick("OK");
        app::messageDlg("Valor fora da faixa", app::MsgType::Warning);
    });
    QVERIFY(w.show());
    QVERIFY(w.focusEdit());
    w.edit->setText("0");

    QTest::keyClick(w.edit, Qt::Key_Tab);
    QVERIFY(driver.ran());
    QVERIFY(!driver.leftOpen());
    // Closing the box gives the window back its activation (the window manager's part here).
    QApplication::setActiveWindow(w.window.get());
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    QVERIFY(w.edit->hasFocus());
    QCOMPARE(marked(*w.edit), "[0]");
    QCOMPARE(events.exits, 0);
    QCOMPARE(events.enters, 1);
}

void NumEditTest::neighbourIsNotCheckedWhenTheFocusStays()
{
    const ScopedSeparators separators("pt_BR");
    QWidget window;
    auto *first = new TNumEdit(&window);
    auto *second = new TNumEdit(&window);
    new QHBoxLayout(&window);
    window.layout()->addWidget(first);
    window.layout()->addWidget(second);
    for (TNumEdit *edit : {first, second}) {
        edit->setMinValue(1);
        edit->setMaxValue(10);
    }
    Events secondEvents;
    secondEvents.watch(second, true);
    first->setValue(5);
    first->setFocus();
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(first->hasFocus());
    first->setText("0");

    // The second never had the focus, so its own range (empty text, 0) is not checked.
    const BeepCounter beeped;
    QTest::keyClick(first, Qt::Key_Tab);
    QVERIFY(first->hasFocus());
    QCOMPARE(beeped.count(), 1);
    QCOMPARE(secondEvents.outOfRange, 0);
    QCOMPARE(secondEvents.enters, 0);
    QCOMPARE(secondEvents.exits, 0);
}

void NumEditTest::switchingWindowsIsNotLeaving()
{
    const ScopedSeparators separators("pt_BR");
    NumEditWindow w;
    w.edit->setMinValue(1);
    w.edit->setMaxValue(10);
    Events events;
    events.watch(w.edit, true);
    QVERIFY(w.show());
    QVERIFY(w.focusEdit());
    w.edit->setText("0,5");

    const BeepCounter beeped;
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    QVERIFY(!w.edit->hasFocus());
    QCOMPARE(w.edit->paintedText(), "0,50");

    QApplication::setActiveWindow(w.window.get());
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    QVERIFY(w.edit->hasFocus());
    QCOMPARE(w.edit->text(), "0,5"); // not normalised: the focus never left the control
    QCOMPARE(events.enters, 1);
    QCOMPARE(events.exits, 0);
    QCOMPARE(events.outOfRange, 0);
    QCOMPARE(beeped.count(), 0);
}

void NumEditTest::takingTheControlAwayIsNotLeaving_data()
{
    QTest::addColumn<bool>("hide");
    QTest::newRow("disabled") << false;
    QTest::newRow("hidden") << true;
}

void NumEditTest::takingTheControlAwayIsNotLeaving()
{
    QFETCH(bool, hide);
    const ScopedSeparators separators("pt_BR");
    NumEditWindow w;
    w.edit->setMinValue(1);
    w.edit->setMaxValue(10);
    Events events;
    events.watch(w.edit, true);
    QVERIFY(w.show());
    QVERIFY(w.focusEdit());
    w.edit->setText("0");

    const BeepCounter beeped;
    if (hide)
        w.edit->hide();
    else
        w.edit->setEnabled(false);
    QVERIFY(!w.edit->hasFocus());
    QCOMPARE(events.outOfRange, 0);
    QCOMPARE(events.exits, 0);
    QCOMPARE(beeped.count(), 0);
}

QTEST_MAIN(NumEditTest)
#include "tst_numedit.moc"
