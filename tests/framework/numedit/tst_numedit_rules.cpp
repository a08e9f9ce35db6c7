// The numeric edit's key rules as pure functions: what each rule makes of the input's state and of the
// typed character, without a widget. The widget's own behaviour (beeps heard, clipboard, width) is
// checked by tst_numedit_keys.

#include "framework/NumEditKeys.h"

#include <QTest>

using numedit::EditState;

namespace {

// The notation of NumEditWindow.h: "12|,50" has the caret after "12", "1[2,5]0" has "2,5" selected.
EditState parse(QString marked)
{
    EditState state;
    const auto open = marked.indexOf(u'[');
    if (open >= 0) {
        const auto close = marked.indexOf(u']');
        marked.remove(close, 1).remove(open, 1);
        state.selStart = int(open);
        state.selLength = int(close - open - 1);
    } else {
        const auto caret = marked.indexOf(u'|');
        marked.remove(caret, 1);
        state.selStart = int(caret);
    }
    state.text = marked;
    return state;
}

QString notation(const EditState &state)
{
    QString text = state.text;
    if (state.selLength > 0) {
        text.insert(state.selStart + state.selLength, u']');
        text.insert(state.selStart, u'[');
    } else {
        text.insert(state.selStart, u'|');
    }
    return text;
}

// A printable character as itself; control characters by the key that types them.
QChar keyChar(const QString &key)
{
    if (key.size() == 1)
        return key.front();
    if (key == "Backspace")
        return QChar(numedit::backspace);
    if (key == "Ctrl+Backspace")
        return QChar(numedit::ctrlBackspace);
    if (key == "Ctrl+C")
        return QChar(numedit::ctrlC);
    if (key == "Ctrl+V")
        return QChar(numedit::ctrlV);
    if (key == "Ctrl+X")
        return QChar(numedit::ctrlX);
    if (key == "Ctrl+A")
        return QChar(char16_t(1));
    qFatal("unknown key %s", qPrintable(key));
}

} // namespace

class NumEditRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void processKey_data();
    void processKey();
    void insertText_data();
    void insertText();
};

void NumEditRulesTest::processKey_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("passed"); // what the input still receives; empty when the rules took the key
    QTest::addColumn<bool>("beep");

    const auto row = [](const char *name, const QString &before, const QString &key, const QString &after,
                         const QString &passed, bool beep = false, int decimals = 2, const QString &separator = ",") {
        QTest::newRow(name) << before << key << decimals << separator << after << passed << beep;
    };

    // Key filter: a refused key changes nothing and beeps.
    row("digit passes", "12|", "3", "12|", "3");
    row("period passes as the separator", "12|", ".", "12|", ",");
    row("comma passes as the separator with a point", "12|", ",", "12|", ".", false, 2, ".");
    row("letter refused", "12|", "a", "12|", "", true);
    row("plus refused", "12|", "+", "12|", "", true);
    row("Ctrl+A refused", "[12]", "Ctrl+A", "[12]", "", true);
    row("Ctrl+Backspace refused", "12|", "Ctrl+Backspace", "12|", "", true);
    row("Backspace passes", "12|", "Backspace", "12|", "Backspace");
    row("Ctrl+C passes", "[12]", "Ctrl+C", "[12]", "Ctrl+C");
    row("Ctrl+X passes", "[12]", "Ctrl+X", "[12]", "Ctrl+X");
    row("Ctrl+V passes", "12|", "Ctrl+V", "12|", "Ctrl+V");
    row("digit in front of the minus refused", "|-12", "5", "|-12", "", true);
    row("Backspace in front of the minus refused", "|-12", "Backspace", "|-12", "", true);
    row("selection from the minus is not in front", "[-1]2", "5", "[-1]2", "5");
    row("separator refused with 0 places", "12|", ",", "12|", "", true, 0);

    // Sign toggle: the key is taken, the caret stays beside the same digit.
    row("minus negates", "12|,50", "-", "-12|,50", "");
    row("minus on a negative drops the sign", "-12|,50", "-", "12|,50", "");
    row("minus at the start of a negative", "|-12,50", "-", "|12,50", "");
    row("minus on zero does nothing", "0,0|0", "-", "0,0|0", "");
    row("minus on an empty input passes", "|", "-", "|", "-");
    row("minus over the whole text passes", "[12,50]", "-", "[12,50]", "-");
    row("minus over part of the text negates", "1[2,5]0", "-", "-1|2,50", "");

    // Decimal separator.
    row("separator moves behind the one there", "1|2,50", ",", "12,|50", "");
    row("separator moves behind the point", "1|2.50", ".", "12.|50", "", false, 2, ".");
    row("separator cuts digits beyond the places", "12|345", ",", "12|34", ",");
    row("separator cuts beyond 3 places", "1|23456", ",", "1|234", ",", false, 3);
    row("separator near the end cuts nothing", "1|23", ",", "1|23", ",");
    row("separator over the whole text passes", "[12,50]", ",", "[12,50]", ",");
    row("separator on an empty input passes", "|", ",", "|", ",");

    // Count of places.
    row("digit behind full places refused", "1,23|", "4", "1,23|", "", true);
    row("Ctrl+V behind full places refused", "1,23|", "Ctrl+V", "1,23|", "", true);
    row("digit among full places drops the last", "1,2|3", "9", "1,2|", "9");
    row("digit right behind the separator drops the last", "1,|23", "9", "1,|2", "9");
    row("Ctrl+V among full places drops the last", "1,2|3", "Ctrl+V", "1,2|", "Ctrl+V");
    row("Backspace behind full places passes", "1,23|", "Backspace", "1,23|", "Backspace");
    row("Ctrl+X behind full places passes", "1,23|", "Ctrl+X", "1,23|", "Ctrl+X");
    row("places not full yet", "1,2|", "3", "1,2|", "3");
    row("digits in front of the separator are free", "12|,50", "3", "12|,50", "3");
    row("selected places are typed over", "1,[23]", "4", "1,[23]", "4");
}

void NumEditRulesTest::processKey()
{
    QFETCH(QString, before);
    QFETCH(QString, key);
    QFETCH(int, decimals);
    QFETCH(QString, separator);
    QFETCH(QString, after);
    QFETCH(QString, passed);
    QFETCH(bool, beep);

    const EditState state = parse(before);
    QCOMPARE(notation(state), before);
    const numedit::KeyOutcome outcome = numedit::processKey(state, keyChar(key), decimals, separator.front());

    QCOMPARE(notation(outcome.state), after);
    QCOMPARE(outcome.ch, passed.isEmpty() ? QChar() : keyChar(passed));
    QCOMPARE(outcome.beep, beep);
}

void NumEditRulesTest::insertText_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");

    const auto row = [](const char *name, const QString &before, const QString &text, const QString &after) {
        QTest::newRow(name) << before << text << after;
    };
    row("at the caret", "12|,50", "3", "123|,50");
    row("over the selection", "1[2,5]0", "7", "17|0");
    row("nothing over the selection", "1[2,5]0", "", "1|0");
    row("pasted text unfiltered", "[12]", "ab1.234,5", "ab1.234,5|");
}

void NumEditRulesTest::insertText()
{
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(QString, after);
    QCOMPARE(notation(numedit::insertText(parse(before), text)), after);
}

QTEST_APPLESS_MAIN(NumEditRulesTest)
#include "tst_numedit_rules.moc"
