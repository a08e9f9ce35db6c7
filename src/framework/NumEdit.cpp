#include "NumEdit.h"

#include "NumEditKeys.h"
#include "NumEditText.h"
#include "platform/app/Beep.h"
#include "platform/app/Guard.h"
#include "platform/format/FormatSettings.h"

#include <QClipboard>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>
#include <algorithm>
#include <utility>

namespace {

using numedit::EditState;

// Space QLineEdit keeps between its contents rectangle and the text, on each side.
constexpr int lineEditMargin = 2;

Qt::Alignment qtAlignment(TNumEdit::TAlignment alignment)
{
    switch (alignment) {
    case TNumEdit::taLeftJustify:
        return Qt::AlignLeft;
    case TNumEdit::taCenter:
        return Qt::AlignHCenter;
    case TNumEdit::taRightJustify:
        break;
    }
    return Qt::AlignRight;
}

// The character a key types, as the key rules see it: printable characters, Backspace and the
// control characters of Ctrl+letter. Keys that type nothing (arrows, Delete, Enter, Esc, Tab,
// function keys) are the input's own or the window's business.
struct TypedKey
{
    enum Kind { Nothing, Character, ForTheWindow };
    Kind kind = Nothing;
    QChar ch;
};

TypedKey typedKey(const QKeyEvent &event)
{
    const bool ctrl = event.modifiers().testFlag(Qt::ControlModifier);
    const bool alt = event.modifiers().testFlag(Qt::AltModifier);
    if (event.key() == Qt::Key_Backspace) {
        if (alt)
            return {};
        return {TypedKey::Character, QChar(ctrl ? numedit::ctrlBackspace : numedit::backspace)};
    }
    if (ctrl && !alt) {
        if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
            return {TypedKey::Character, QChar(static_cast<char16_t>(event.key() - Qt::Key_A + 1))};
        return {};
    }
    const QString text = event.text();
    if (text.isEmpty() || !text.front().isPrint())
        return {};
    // Alt with a letter is a mnemonic, never text (Ctrl+Alt is AltGr and types).
    if (alt && !ctrl)
        return {TypedKey::ForTheWindow, {}};
    return {TypedKey::Character, text.front()};
}

// A focus change that leaves the control focused within its window: the window was deactivated, or
// a menu opened over it, and the focus comes back by the same way.
bool isTemporary(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}

QChar decimalSeparator()
{
    return format::current().decimalSeparator;
}

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

} // namespace

// Holds what the user puts in by any way (typing, pasting from the menu, undoing) within the visible
// width. Text the control writes itself may be wider: it is shown cut off, as the value demands.
class TNumEdit::WidthLimit : public QValidator
{
public:
    explicit WidthLimit(TNumEdit *edit) : QValidator(edit), m_edit(edit)
    {
        // Validation sees the new text only; the text it replaces is kept here.
        connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { m_previous = text; });
    }

    State validate(QString &input, int &) const override
    {
        // Invalid makes the input put the text back as it was.
        return m_edit->m_writingText || m_edit->fitsWidth(input, m_previous) ? Acceptable : Invalid;
    }

private:
    TNumEdit *m_edit;
    QString m_previous;
};

TNumEdit::TNumEdit(QWidget *parent) : QLineEdit(parent)
{
    QLineEdit::setAlignment(qtAlignment(m_alignment) | Qt::AlignVCenter);
    // Every character comes through the key rules: no composing input method, no dropped text.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(false);
    setValidator(new WidthLimit(this));
}

double TNumEdit::value() const
{
    return TextToValue(text());
}

void TNumEdit::setValue(double value)
{
    writeText(numedit::plainForm(value, m_decimals, format::current()));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    const double current = value();
    m_decimals = std::clamp(decimals, 0, numedit::maxDecimals);
    setValue(current);
}

void TNumEdit::setTextAlignment(TAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    QLineEdit::setAlignment(qtAlignment(alignment) | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
}

void TNumEdit::setShowSeparator(bool show)
{
    if (show == m_showSeparator)
        return;
    m_showSeparator = show;
    update();
}

double TNumEdit::TextToValue(const QString &text) const
{
    return numedit::textToValue(text, decimalSeparator());
}

QString TNumEdit::paintedText() const
{
    if (hasFocus())
        return text();
    const auto &settings = format::current();
    return m_showSeparator ? numedit::numberForm(value(), m_decimals, settings)
                           : numedit::plainForm(value(), m_decimals, settings);
}

// ---- keys ----

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    app::guard([&] { handleKey(event); });
}

void TNumEdit::handleKey(QKeyEvent *event)
{
    const TypedKey typed = typedKey(*event);
    if (typed.kind == TypedKey::ForTheWindow) {
        event->ignore();
        return;
    }
    if (typed.kind == TypedKey::Nothing || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const EditState before{text(), hasSelectedText() ? selectionStart() : cursorPosition(), selectionLength()};

    const auto outcome = numedit::processKey(before, typed.ch, m_decimals, decimalSeparator());
    if (outcome.beep) {
        app::beep();
        return;
    }
    const QString insertion = outcome.ch == QChar(numedit::ctrlV) ? clipboardText()
        : outcome.ch.isPrint()                                    ? QString(outcome.ch)
                                                                  : QString();
    if (!insertion.isEmpty() && !insertionFits(outcome.state, insertion)) {
        app::beep();
        return;
    }
    if (outcome.state != before) {
        if (outcome.state.text != before.text)
            writeText(outcome.state.text);
        if (outcome.state.selLength > 0)
            setSelection(outcome.state.selStart, outcome.state.selLength);
        else
            setCursorPosition(outcome.state.selStart);
    }
    if (outcome.ch.isNull())
        return;
    if (outcome.ch.isPrint())
        insert(QString(outcome.ch));
    else
        QLineEdit::keyPressEvent(event); // Backspace and the clipboard keys
}

// Checked before the key rules change anything, so that a key refused for the width changes nothing.
bool TNumEdit::insertionFits(const EditState &state, const QString &insertion) const
{
    return fitsWidth(numedit::insertText(state, insertion).text, text());
}

// The input has no horizontal scrolling: what the user puts in must fit the visible width, unless it
// makes the text no wider than it was (a digit typed over the last place, a deletion).
bool TNumEdit::fitsWidth(const QString &candidate, const QString &current) const
{
    const QFontMetricsF metrics(font());
    return fitsWidth(candidate) || metrics.horizontalAdvance(candidate) <= metrics.horizontalAdvance(current);
}

void TNumEdit::writeText(const QString &text)
{
    const QScopedValueRollback writing(m_writingText, true);
    setText(text);
}

bool TNumEdit::fitsWidth(const QString &candidate) const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents
        = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    // As QLineEdit lays out its line: its margins and one pixel for the caret.
    const int room = contents.width() - 2 * lineEditMargin - 1;
    return qRound(QFontMetricsF(font()).horizontalAdvance(candidate)) <= room;
}

// ---- focus and mouse ----

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    app::guard([&] { handleFocusIn(event); });
}

void TNumEdit::handleFocusIn(QFocusEvent *event)
{
    const bool arrival = !m_takingFocusBack && !(m_entered && isTemporary(event->reason()));
    if (!arrival) {
        QLineEdit::focusInEvent(event);
        return;
    }
    m_entered = true;
    // What was typed before is normalised: 1,5 becomes 1,50.
    writeText(numedit::plainForm(value(), m_decimals, format::current()));
    QLineEdit::focusInEvent(event);
    m_selectAllOnPress = event->reason() == Qt::MouseFocusReason;
    if (m_onEnter)
        m_onEnter(this);
    Q_EMIT Enter(this);
    selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    app::guard([&] { handleFocusOut(event); });
}

void TNumEdit::handleFocusOut(QFocusEvent *event)
{
    if (isTemporary(event->reason())) {
        QLineEdit::focusOutEvent(event);
        update();
        return;
    }
    const bool wasEntered = std::exchange(m_entered, false);
    m_selectAllOnPress = false;
    // Hidden or disabled, the control cannot keep the focus: it was taken away, the user did not leave.
    const bool leftByUser = wasEntered && isVisible() && isEnabled();
    if (leftByUser && !rangeCheckPassed()) {
        m_entered = true;
        refuseExit();
        return;
    }
    QLineEdit::focusOutEvent(event);
    update();
    if (!leftByUser)
        return;
    if (m_onExit)
        m_onExit(this);
    Q_EMIT Exit(this);
}

bool TNumEdit::rangeCheckPassed() const
{
    if (m_minValue == 0.0 && m_maxValue == 0.0)
        return true;
    const double current = value();
    return m_minValue <= current && current <= m_maxValue;
}

// Takes the focus back before telling anyone, so that a handler showing a message returns the focus
// to this control, and no other control sees the focus arrive.
void TNumEdit::refuseExit()
{
    {
        const QScopedValueRollback busy(m_takingFocusBack, true);
        setFocus(Qt::OtherFocusReason);
    }
    if (m_onOutOfRange)
        m_onOutOfRange(this);
    else
        app::beep();
    Q_EMIT OutOfRange(this);
    selectAll();
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    app::guard([&] {
        QLineEdit::mousePressEvent(event);
        // The click that brought the focus selects the whole text, not a caret position.
        if (std::exchange(m_selectAllOnPress, false))
            selectAll();
    });
}

void TNumEdit::changeEvent(QEvent *event)
{
    app::guard([&] {
        QLineEdit::changeEvent(event);
        // QLineEdit turns the input method back on when it becomes editable.
        if (event->type() == QEvent::ReadOnlyChange)
            setAttribute(Qt::WA_InputMethodEnabled, false);
    });
}

// ---- painting ----

void TNumEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    app::guard([this] { paintNumber(); });
}

void TNumEdit::paintNumber()
{
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    area.adjust(lineEditMargin, 0, -lineEditMargin, 0);
    painter.setClipRect(area);
    const auto group = !isEnabled() ? QPalette::Disabled : isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    painter.setPen(palette().color(group, QPalette::Text));
    painter.setFont(font());
    painter.drawText(area, qtAlignment(m_alignment) | Qt::AlignVCenter | Qt::TextSingleLine, paintedText());
}
