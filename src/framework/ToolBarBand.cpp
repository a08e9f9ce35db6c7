#include "ToolBarBand.h"

#include "SpeedButton.h"

#include <QHBoxLayout>

namespace framework {

namespace {

constexpr int topSpacerHeight = 5;
constexpr int toolBarHeight = 30;
constexpr int bevelHeight = 3;
constexpr int controlHeight = 26;

void paintWhite(QWidget *widget)
{
    QPalette white = widget->palette();
    white.setColor(QPalette::Window, Qt::white);
    widget->setPalette(white);
    widget->setAutoFillBackground(true);
}

} // namespace

ToolBarBand::ToolBarBand(QWidget *window)
    : QFrame(window),
      m_topSpacer(new QFrame(this)),
      m_toolBar(new QWidget(this)),
      m_toolBarLayout(new QHBoxLayout(m_toolBar)),
      m_bevel(new QFrame(this))
{
    setObjectName(QStringLiteral("Panel_ToolBar"));
    setFixedHeight(bandHeight);
    setFrameShape(QFrame::NoFrame);
    paintWhite(this);

    m_topSpacer->setObjectName(QStringLiteral("Panel_TopToolBar"));
    m_topSpacer->setFrameShape(QFrame::NoFrame);
    paintWhite(m_topSpacer);

    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    paintWhite(m_toolBar);
    m_toolBarLayout->setContentsMargins(0, 0, 0, 0);
    m_toolBarLayout->setSpacing(0);
    m_toolBarLayout->addStretch();

    m_bevel->setObjectName(QStringLiteral("Bevel_Panel"));
    m_bevel->setFrameShape(QFrame::HLine);
    m_bevel->setFrameShadow(QFrame::Sunken);
    m_bevel->raise(); // the band's lower edge is drawn over the tool bar's last pixel row
}

TSpeedButton *ToolBarBand::addSpeedButton(
    const QString &name, const QString &caption, const QString &hint, QStyle::StandardPixmap picture)
{
    auto *button = new TSpeedButton(name, caption, hint, picture, m_toolBar);
    addToToolBar(button);
    return button;
}

QFrame *ToolBarBand::addDivider(const QString &name, int width)
{
    auto *divider = new QFrame(m_toolBar);
    divider->setObjectName(name);
    divider->setFrameShape(QFrame::NoFrame);
    divider->setFixedSize(width, controlHeight);
    paintWhite(divider);
    addToToolBar(divider);
    return divider;
}

void ToolBarBand::addToToolBar(QWidget *control)
{
    m_toolBarLayout->insertWidget(m_toolBarLayout->count() - 1, control, 0, Qt::AlignTop);
}

void ToolBarBand::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    m_topSpacer->setGeometry(0, 0, width(), topSpacerHeight);
    m_toolBar->setGeometry(0, topSpacerHeight, width(), toolBarHeight);
    m_bevel->setGeometry(0, height() - bevelHeight, width(), bevelHeight);
}

} // namespace framework
