#pragma once

#include <QLineEdit>
#include <functional>

class QKeyEvent;

namespace numedit {
struct EditState;
}

// One-line input for a number with a fixed count of decimal places. Focused, it holds the plain number
// the user types (digits, one decimal separator, a leading minus); unfocused, it draws the number
// formatted, with thousands separators if asked. The text is the only store of the number: Value is
// read from it every time. Separators are those of format::current(). The control keeps its own
// validator (it limits the text to the visible width): do not replace it.
class TNumEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(double Value READ value WRITE setValue)
    Q_PROPERTY(int Decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(TAlignment Alignment READ textAlignment WRITE setTextAlignment)
    Q_PROPERTY(bool ShowSeparator READ showSeparator WRITE setShowSeparator)
    Q_PROPERTY(double MinValue READ minValue WRITE setMinValue)
    Q_PROPERTY(double MaxValue READ maxValue WRITE setMaxValue)

public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(TAlignment)

    // An event handler of the control; it gets the control as sender.
    using TNotifyEvent = std::function<void(TNumEdit *sender)>;

    explicit TNumEdit(QWidget *parent = nullptr);

    double value() const;
    // Writes the value in plain form with Decimals places; selects all when focused.
    void setValue(double value);

    int decimals() const { return m_decimals; }
    // 0 to 255; rewrites the current value with the new count of places.
    void setDecimals(int decimals);

    // Set the alignment here, not through QLineEdit::setAlignment, which this keeps in step.
    TAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TAlignment alignment);

    bool showSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool show);

    // The range checked when the focus leaves; both 0 means no check, otherwise both bounds apply.
    double minValue() const { return m_minValue; }
    void setMinValue(double value) { m_minValue = value; }
    double maxValue() const { return m_maxValue; }
    void setMaxValue(double value) { m_maxValue = value; }

    // Called when the range check fails; while none is assigned, the failure beeps.
    void setOnOutOfRange(TNotifyEvent handler) { m_onOutOfRange = std::move(handler); }
    const TNotifyEvent &onOutOfRange() const { return m_onOutOfRange; }
    // Called when the focus arrives, once the text was normalised.
    void setOnEnter(TNotifyEvent handler) { m_onEnter = std::move(handler); }
    const TNotifyEvent &onEnter() const { return m_onEnter; }
    // Called when the focus left and the range check passed.
    void setOnExit(TNotifyEvent handler) { m_onExit = std::move(handler); }
    const TNotifyEvent &onExit() const { return m_onExit; }

    // The number a text holds, read with the current decimal separator.
    Q_INVOKABLE double TextToValue(const QString &text) const;

    // What the control shows: its own text while focused, the formatted number otherwise.
    QString paintedText() const;

Q_SIGNALS:
    // Emitted together with the handlers above (after them), whether those are assigned or not.
    void OutOfRange(TNumEdit *sender);
    void Enter(TNumEdit *sender);
    void Exit(TNumEdit *sender);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void handleKey(QKeyEvent *event);
    void handleFocusIn(QFocusEvent *event);
    void handleFocusOut(QFocusEvent *event);
    bool rangeCheckPassed() const;
    void refuseExit();
    void paintNumber();
    bool insertionFits(const numedit::EditState &state, const QString &insertion) const;
    bool fitsWidth(const QString &candidate, const QString &current) const;
    bool fitsWidth(const QString &candidate) const;
    void writeText(const QString &text);

    class WidthLimit;

    int m_decimals = 2;
    TAlignment m_alignment = taRightJustify;
    bool m_showSeparator = true;
    double m_minValue = 0.0;
    double m_maxValue = 0.0;
    TNotifyEvent m_onOutOfRange;
    TNotifyEvent m_onEnter;
    TNotifyEvent m_onExit;

    bool m_entered = false;         // the focus arrived and has not left the control's window yet
    bool m_takingFocusBack = false; // a failed range check is taking the focus back
    bool m_selectAllOnPress = false;
    bool m_writingText = false; // the control writes its text itself
};
