#include "NumEditWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using namespace numedittest;

namespace {

// One typed sequence: the input before (in the caret notation), the keys, the input after and the beeps.
struct Row
{
    const char *name = "";
    QString before;
    QStringList keys;
    QString after;
    int beeps = 0;
    int decimals = 2;
    QString locale = "pt_BR";
    QString clipboardBefore;
    QString clipboardAfter;

    Row &places(int count)
    {
        decimals = count;
        return *this;
    }
    Row &in(const QString &localeName)
    {
        locale = localeName;
        return *this;
    }
    // What the clipboard holds before the keys and after them (the same when not given).
    Row &clipboard(const QString &before, const QString &after = {})
    {
        clipboardBefore = before;
        clipboardAfter = after.isNull() ? before : after;
        return *this;
    }
};

Row row(const char *name, const QString &before, const QStringList &keys, const QString &after, int beeps = 0)
{
    Row r;
    r.name = name;
    r.before = before;
    r.keys = keys;
    r.after = after;
    r.beeps = beeps;
    return r;
}

void add(const Row &row)
{
    QTest::newRow(row.name) << row.locale << row.decimals << row.clipboardBefore << row.before << row.keys << row.after
                            << row.beeps << row.clipboardAfter;
}

} // namespace

class NumEditKeysTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typing_data();
    void typing();
    void typingStopsAtTheVisibleWidth_data();
    void typingStopsAtTheVisibleWidth();
    void pastingStopsAtTheVisibleWidth();
    void textWrittenByTheControlMayBeWider();
    void readOnlyInputTakesNoKeyRule();
};

void NumEditKeysTest::typing_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QString>("clipboardAfter");

    // Key filter.
    add(row("digits go in as typed", "|", {"1", "2", "3"}, "123|"));
    add(row("period types the decimal comma", "12|", {"."}, "12,|"));
    add(row("comma types the decimal comma", "12|", {","}, "12,|"));
    add(row("en_US: comma types the decimal point", "12|", {","}, "12.|").in("en_US"));
    add(row("en_US: period types the decimal point", "12|", {"."}, "12.|").in("en_US"));
    add(row("letters, blanks and other signs beep", "12|", {"a", " ", "+", "e", "*"}, "12|", 5));
    add(row("Ctrl+A and Ctrl+Z beep", "[12,50]", {"Ctrl+A", "Ctrl+Z"}, "[12,50]", 2));
    add(row("no separator with 0 places", "12|", {",", "."}, "12|", 2).places(0));
    add(row("nothing goes in front of the minus", "|-12,50", {"5", ",", "Backspace", "Ctrl+V"}, "|-12,50", 4).clipboard("7"));
    add(row("digits go in behind the minus", "-|12,50", {"5"}, "-5|12,50"));
    add(row("a selection from the minus is typed over", "[-12],50", {"3"}, "3|,50"));
    add(row("keys that type nothing pass", "12|,50", {"Home", "Delete", "End", "Left"}, "2,5|0"));
    add(row("the minus can be deleted", "|-12,50", {"Delete"}, "|12,50"));

    // Sign toggle.
    add(row("minus makes it negative beside the same digit", "12|,50", {"-"}, "-12|,50"));
    add(row("minus makes it positive again", "-12|,50", {"-"}, "12|,50"));
    add(row("minus twice gives the text and caret back", "1|2,50", {"-", "-"}, "1|2,50"));
    add(row("minus at the start of a negative number", "|-12,50", {"-"}, "|12,50"));
    add(row("minus at the end", "12,50|", {"-"}, "-12,50|"));
    add(row("minus on zero changes nothing, silently", "0,0|0", {"-"}, "0,0|0"));
    add(row("minus in an empty field is typed", "|", {"-", "5"}, "-5|"));
    add(row("minus over the whole text replaces it", "[12,50]", {"-"}, "-|"));
    add(row("minus with part of the text selected toggles", "1[2,5]0", {"-"}, "-1|2,50"));

    // Decimal separator.
    add(row("separator when there is one moves behind it", "1|2,50", {","}, "12,|50"));
    add(row("separator at the end moves behind the one there", "12,50|", {"."}, "12,|50"));
    add(row("en_US: separator when there is one", "1|2.50", {","}, "12.|50").in("en_US"));
    add(row("separator cuts what goes beyond the places", "12|345", {","}, "12,|34"));
    add(row("separator cuts with 3 places", "12|34567", {","}, "12,|345").places(3));
    add(row("separator near the end cuts nothing", "1|23", {","}, "1,|23"));
    add(row("separator over the whole text replaces it", "[12,50]", {","}, ",|"));
    add(row("separator in an empty field", "|", {","}, ",|"));

    // Count of places.
    add(row("digit behind full places beeps", "1,23|", {"4"}, "1,23|", 1));
    add(row("digit behind full places beeps with 3", "1,234|", {"5"}, "1,234|", 1).places(3));
    add(row("Backspace behind full places deletes", "1,23|", {"Backspace"}, "1,2|"));
    add(row("a digit goes in after Backspace", "1,23|", {"Backspace", "5"}, "1,25|"));
    add(row("digit among the places drops the last", "1,2|3", {"9"}, "1,29|"));
    add(row("digit right behind the separator", "1,|23", {"9"}, "1,9|2"));
    add(row("places not full yet", "1,2|", {"3"}, "1,23|"));
    add(row("digits in front of the separator are free", "12|,50", {"3"}, "123|,50"));
    add(row("selected places are typed over", "1,[23]", {"4"}, "1,4|"));

    // Clipboard keys.
    add(row("Ctrl+C copies and changes nothing", "[12],50", {"Ctrl+C"}, "[12],50").clipboard("", "12"));
    add(row("Ctrl+X cuts", "[12],50", {"Ctrl+X"}, "|,50").clipboard("", "12"));
    add(row("Ctrl+V pastes", "1|,50", {"Ctrl+V"}, "17|,50").clipboard("7"));
    add(row("Ctrl+V behind full places beeps", "1,23|", {"Ctrl+V"}, "1,23|", 1).clipboard("4"));
    add(row("Ctrl+V among full places drops the last", "1,2|3", {"Ctrl+V"}, "1,29|").clipboard("9"));
    add(row("pasted text passes no filter", "|", {"Ctrl+V"}, "ab1.234,5|").clipboard("ab1.234,5"));
}

void NumEditKeysTest::typing()
{
    QFETCH(QString, locale);
    QFETCH(int, decimals);
    QFETCH(QString, clipboard);
    QFETCH(QString, before);
    QFETCH(QStringList, keys);
    QFETCH(QString, after);
    QFETCH(int, beeps);
    QFETCH(QString, clipboardAfter);

    const ScopedSeparators separators(locale);
    NumEditWindow w;
    QVERIFY(w.show());
    w.edit->setDecimals(decimals);
    QVERIFY(w.focusEdit());
    QGuiApplication::clipboard()->setText(clipboard);
    setMarked(*w.edit, before);

    const BeepCounter beeped;
    typeKeys(w.edit, keys);

    QCOMPARE(marked(*w.edit), after);
    QCOMPARE(beeped.count(), beeps);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboardAfter);
}

void NumEditKeysTest::typingStopsAtTheVisibleWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("allFit");
    QTest::newRow("wide field") << 400 << true;
    QTest::newRow("narrow field") << 60 << false;
}

void NumEditKeysTest::typingStopsAtTheVisibleWidth()
{
    QFETCH(int, width);
    QFETCH(bool, allFit);
    const ScopedSeparators separators("pt_BR");
    NumEditWindow w;
    w.edit->setFixedWidth(width);
    w.edit->setDecimals(0);
    QVERIFY(w.show());
    QVERIFY(w.focusEdit());

    const int typed = 20;
    const BeepCounter beeped;
    for (int i = 0; i < typed; ++i)
        QTest::keyClick(w.edit, '8');

    const QString text = w.edit->text();
    QCOMPARE(text, QString(text.size(), u'8'));
    QCOMPARE(beeped.count(), typed - text.size());
    if (allFit) {
        QCOMPARE(text.size(), typed);
        return;
    }
    QVERIFY(text.size() > 0);
    QVERIFY(text.size() < typed);
    QVERIFY(w.edit->fontMetrics().horizontalAdvance(text) < w.edit->width());

    // A digit typed over a selected one makes the text no wider, so it goes in.
    w.edit->setSelection(int(text.size()) - 1, 1);
    QTest::keyClick(w.edit, '1');
    QCOMPARE(w.edit->text(), text.chopped(1) + u'1');
    QCOMPARE(beeped.count(), typed - text.size());
}

void NumEditKeysTest::pastingStopsAtTheVisibleWidth()
{
    const ScopedSeparators separators("pt_BR");
    NumEditWindow w;
    w.edit->setFixedWidth(60);
    QVERIFY(w.show());
    QVERIFY(w.focusEdit());
    w.edit->clear();

    // The menu's Paste and Shift+Insert pass no key rule, but the width holds for them as well.
    QGuiApplication::clipboard()->setText("12345678901234567890");
    w.edit->paste();
    QCOMPARE(w.edit->text(), QString());
    QTest::keyClick(w.edit, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(w.edit->text(), QString());

    QGuiApplication::clipboard()->setText("12,5");
    w.edit->paste();
    QCOMPARE(w.edit->text(), "12,5");
}

void NumEditKeysTest::textWrittenByTheControlMayBeWider()
{
    const ScopedSeparators separators("pt_BR");
    NumEditWindow w;
    w.edit->setFixedWidth(60);
    QVERIFY(w.show());
    QVERIFY(w.focusEdit());

    w.edit->setValue(123456789012.0);
    QCOMPARE(w.edit->text(), "123456789012,00");
    // Deleting from a text too wide for the field still works; adding to it does not.
    QTest::keyClick(w.edit, Qt::Key_End);
    QGuiApplication::clipboard()->setText("5");
    w.edit->paste();
    QCOMPARE(w.edit->text(), "123456789012,00");
    QTest::keyClick(w.edit, Qt::Key_Backspace);
    QCOMPARE(w.edit->text(), "123456789012,0");
    const BeepCounter beeped;
    QTest::keyClick(w.edit, '5');
    QCOMPARE(w.edit->text(), "123456789012,0");
    QCOMPARE(beeped.count(), 1);
}

void NumEditKeysTest::readOnlyInputTakesNoKeyRule()
{
    const ScopedSeparators separators("pt_BR");
    NumEditWindow w;
    QVERIFY(w.show());
    w.edit->setReadOnly(true);
    QVERIFY(w.focusEdit());
    setMarked(*w.edit, "12|,50");

    const BeepCounter beeped;
    typeKeys(w.edit, {"-", "a", "5"});
    QCOMPARE(marked(*w.edit), "12|,50");
    QCOMPARE(beeped.count(), 0);
}

QTEST_MAIN(NumEditKeysTest)
#include "tst_numedit_keys.moc"
