#pragma once

#include <QDate>
#include <QLineEdit>
#include <optional>

class QCalendarWidget;
class QToolButton;

// The date box of the framework's windows: masked typing of a date only ("99/99/9999" after the
// short date format "dd/mm/yyyy"), a drop-down calendar, and an empty state (no date). What the box
// shows is Text(): the date in the short date format, or nothing. A typed text that is no date is
// refused when the focus leaves: the box beeps and goes back to the date it had.
class TDateEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QDate Date READ date WRITE setDate)
public:
    explicit TDateEdit(QWidget *parent = nullptr);

    // Null when the box is empty.
    QDate date() const { return m_date; }
    void setDate(const QDate &date);
    void clearDate() { setDate(QDate()); }

    // The text shown: the date in the short date format, empty without a date.
    QString Text() const;

    // Reads a text as the box shows it; nullopt when it is neither empty nor a date.
    static std::optional<QDate> parse(const QString &text);

Q_SIGNALS:
    void dateChanged(const QDate &date);

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void commitTyped();
    void dropDown();
    void writeText();

    QDate m_date;
    QToolButton *m_dropButton;
    QCalendarWidget *m_calendar = nullptr;
};
