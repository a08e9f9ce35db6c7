#include "SpeedButton.h"

#include "StyleIcon.h"
#include "platform/app/Guard.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace framework {

namespace {
constexpr QSize buttonSize(65, 26);
constexpr QSize pictureSize(12, 12);
constexpr int pictureTop = 1;
const QColor navy(0x00, 0x00, 0x80);
} // namespace

TSpeedButton::TSpeedButton(
    const QString &name, const QString &caption, const QString &hint, QStyle::StandardPixmap picture, QWidget *parent)
    : QToolButton(parent)
{
    setObjectName(name);
    setText(caption);
    setToolTip(hint);
    setIcon(styleIcon(picture, this)); // the icon's disabled mode is the second picture state
    setIconSize(pictureSize);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(buttonSize);
    QFont bold; // only the weight: the rest comes from the window
    bold.setBold(true);
    setFont(bold);
    QPalette colours = palette();
    colours.setColor(QPalette::ButtonText, navy);
    colours.setColor(QPalette::WindowText, navy);
    setPalette(colours);
    app::on(this, &QAbstractButton::clicked, this, &TSpeedButton::runOnClick);
}

void TSpeedButton::runOnClick()
{
    // A copy: the handler may bind another one to this button while it runs.
    const ClickHandler handler = m_onClick;
    if (handler)
        handler(this);
}

} // namespace framework

namespace framework {

void TSpeedButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const bool down = option.state & (QStyle::State_Sunken | QStyle::State_On);
    if (down || (isEnabled() && underMouse())) // flat: the panel shows only under the mouse
        painter.drawPrimitive(QStyle::PE_PanelButtonTool, option);
    const int shift = down ? 1 : 0;
    const QPixmap picture = icon().pixmap(iconSize(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
    const int pictureWidth = qRound(picture.width() / picture.devicePixelRatio());
    const int pictureHeight = qRound(picture.height() / picture.devicePixelRatio());
    painter.drawPixmap((width() - pictureWidth) / 2 + shift, pictureTop + shift, picture);
    const QRect captionArea(shift, pictureTop + pictureHeight + shift, width(), height() - pictureTop - pictureHeight);
    style()->drawItemText(&painter, captionArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, palette(),
        isEnabled(), text(), QPalette::ButtonText);
}

} // namespace framework
