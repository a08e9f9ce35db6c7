#include "NumEditKeys.h"

#include "NumEditText.h"

#include <algorithm>

namespace numedit {

namespace {

struct Rules
{
    int decimals;
    QChar separator;

    double value(const EditState &state) const { return textToValue(state.text, separator); }
};

QChar refuse(bool &beep)
{
    beep = true;
    return {};
}

QChar filterKey(const EditState &state, QChar ch, const Rules &rules, bool &beep)
{
    if (ch == u',' || ch == u'.')
        ch = rules.separator;
    const bool accepted = isDigit(ch) || ch == u'-' || ch == rules.separator || ch == backspace || ch == ctrlC
        || ch == ctrlV || ch == ctrlX;
    if (!accepted)
        return refuse(beep);
    // Nothing may go in front of the minus sign.
    if (ch != u'-' && state.selStart == 0 && state.selLength == 0 && rules.value(state) < 0)
        return refuse(beep);
    if (ch == rules.separator && rules.decimals == 0)
        return refuse(beep);
    return ch;
}

QChar toggleSign(EditState &state, QChar ch, const Rules &rules)
{
    if (ch != u'-' || state.allSelected())
        return ch;
    const double value = rules.value(state);
    const auto lengthBefore = state.text.size();
    if (value > 0)
        state.text.prepend(u'-');
    else if (value < 0)
        state.text.remove(0, 1);
    // The caret stays beside the same digit.
    const auto caret = state.selStart + (state.text.size() - lengthBefore);
    state.selStart = static_cast<int>(std::clamp<qsizetype>(caret, 0, state.text.size()));
    state.selLength = 0;
    return {};
}

QChar handleDecimalSeparator(EditState &state, QChar ch, const Rules &rules)
{
    if (ch != rules.separator || state.allSelected())
        return ch;
    const auto existing = state.text.indexOf(rules.separator);
    if (existing >= 0) {
        state.selStart = static_cast<int>(existing + 1);
        state.selLength = 0;
        return {};
    }
    // Digits beyond the places the separator leaves behind it are cut.
    if (state.selStart + rules.decimals < state.text.size()) {
        state.text.truncate(state.selStart + rules.decimals);
        state.selLength = 0;
    }
    return ch;
}

QChar limitDecimals(EditState &state, QChar ch, const Rules &rules, bool &beep)
{
    if (ch.isNull() || ch == backspace || ch == ctrlC || ch == ctrlX)
        return ch;
    const auto separator = state.text.indexOf(rules.separator);
    if (separator < 0 || state.selLength != 0 || state.selStart <= separator)
        return ch;
    if (state.text.size() - separator - 1 < rules.decimals)
        return ch;
    if (state.selStart < state.text.size()) {
        state.text.chop(1); // the typed digit takes the last one's place
        return ch;
    }
    return refuse(beep);
}

} // namespace

KeyOutcome processKey(const EditState &state, QChar ch, int decimals, QChar decimalSeparator)
{
    const Rules rules{decimals, decimalSeparator};
    KeyOutcome outcome{state, ch, false};
    outcome.ch = filterKey(outcome.state, outcome.ch, rules, outcome.beep);
    outcome.ch = toggleSign(outcome.state, outcome.ch, rules);
    outcome.ch = handleDecimalSeparator(outcome.state, outcome.ch, rules);
    outcome.ch = limitDecimals(outcome.state, outcome.ch, rules, outcome.beep);
    if (outcome.beep)
        outcome.state = state;
    return outcome;
}

EditState insertText(const EditState &state, const QString &text)
{
    EditState result = state;
    result.text.replace(state.selStart, state.selLength, text);
    result.selStart = static_cast<int>(state.selStart + text.size());
    result.selLength = 0;
    return result;
}

} // namespace numedit
