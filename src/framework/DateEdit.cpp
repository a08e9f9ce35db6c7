#include "DateEdit.h"

#include "platform/app/Beep.h"
#include "platform/app/Guard.h"
#include "platform/format/FormatSettings.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>
#include <optional>

namespace {
constexpr int dropButtonWidth = 13;
} // namespace

TDateEdit::TDateEdit(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999;_"));
    // A narrow button of its own: a line edit's action takes room a narrow date box cannot spare.
    m_dropButton = new QToolButton(this);
    m_dropButton->setObjectName(QStringLiteral("DropDown"));
    m_dropButton->setArrowType(Qt::DownArrow);
    m_dropButton->setAutoRaise(true);
    m_dropButton->setFocusPolicy(Qt::NoFocus);
    m_dropButton->setCursor(Qt::ArrowCursor);
    setTextMargins(0, 0, dropButtonWidth, 0);
    app::on(m_dropButton, &QToolButton::clicked, this, [this] { dropDown(); });
    writeText();
}

void TDateEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    m_dropButton->setGeometry(width() - dropButtonWidth - 2, 2, dropButtonWidth, height() - 4);
}

void TDateEdit::keyPressEvent(QKeyEvent *event)
{
    // Alt+Down and F4 open the calendar, as the button does.
    if ((event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier) || event->key() == Qt::Key_F4) {
        app::guard([this] { dropDown(); });
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TDateEdit::setDate(const QDate &date)
{
    const QDate before = m_date;
    m_date = date.isValid() ? date : QDate();
    writeText();
    if (m_date != before)
        Q_EMIT dateChanged(m_date);
}

QString TDateEdit::Text() const
{
    if (m_date.isNull())
        return {};
    return format::formatDateTime(format::current().shortDateFormat, QDateTime(m_date, QTime(0, 0)));
}

std::optional<QDate> TDateEdit::parse(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('/')).remove(QLatin1Char('_')).remove(QLatin1Char(' '));
    if (digits.isEmpty())
        return QDate();
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

void TDateEdit::writeText()
{
    // The mask keeps its separators in an empty text.
    setText(m_date.isNull() ? QString() : m_date.toString(QStringLiteral("dd/MM/yyyy")));
}

void TDateEdit::commitTyped()
{
    if (const std::optional<QDate> typed = parse(text())) {
        setDate(*typed);
        return;
    }
    app::beep();
    writeText();
}

void TDateEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    app::guard([this] { commitTyped(); });
}

void TDateEdit::dropDown()
{
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setObjectName(QStringLiteral("Calendar"));
        m_calendar->setWindowFlags(Qt::Popup);
        app::on(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate &date) {
            setDate(date);
            m_calendar->hide();
        });
    }
    m_calendar->setSelectedDate(m_date.isNull() ? QDate::currentDate() : m_date);
    m_calendar->adjustSize();
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
}
