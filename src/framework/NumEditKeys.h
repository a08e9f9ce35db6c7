#pragma once

#include <QChar>
#include <QString>

// What the numeric edit does with a typed character before the input receives it. Pure functions over
// the text, the caret and the selection, so that every rule can be followed without a widget.
namespace numedit {

// The control characters a key can type, besides the printable ones.
inline constexpr char16_t backspace = 8;
inline constexpr char16_t ctrlC = 3;
inline constexpr char16_t ctrlV = 22;
inline constexpr char16_t ctrlX = 24;
inline constexpr char16_t ctrlBackspace = 127;

// The input as a key meets it. With nothing selected, selStart is the caret.
struct EditState
{
    QString text;
    int selStart = 0;
    int selLength = 0;

    bool allSelected() const { return selLength == text.size(); }
    friend bool operator==(const EditState &, const EditState &) = default;
};

struct KeyOutcome
{
    EditState state; // what the rules made of the input
    QChar ch;        // what the input still receives; null when the rules took the key
    bool beep = false;
};

// Runs the rules in their order (key filter, sign toggle, decimal separator, count of places) on the
// character `ch`. A refused key beeps and leaves the state as it was.
KeyOutcome processKey(const EditState &state, QChar ch, int decimals, QChar decimalSeparator);

// The input after `text` was typed or pasted at the caret, replacing the selection.
EditState insertText(const EditState &state, const QString &text);

} // namespace numedit
