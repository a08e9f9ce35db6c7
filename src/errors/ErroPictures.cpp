#include "ErroPictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace errors {

namespace {
const QColor lightEdge(0x93, 0xC9, 0xFF);
const QColor darkEdge(0x00, 0x31, 0x62);
const QColor band(0x00, 0x80, 0xFF);

// The product's mark: a ring around a rising stroke, with the name under it.
void paintMark(QPainter &painter, const QRectF &area)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(area.center().x(), area.top() + 26);
    painter.setPen(QPen(Qt::white, 4));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, 20, 20);
    QPainterPath stroke;
    stroke.moveTo(centre + QPointF(-10, 8));
    stroke.lineTo(centre + QPointF(-2, -1));
    stroke.lineTo(centre + QPointF(3, 4));
    stroke.lineTo(centre + QPointF(11, -9));
    painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(stroke);
    QFont name(QStringLiteral("Arial"));
    name.setPixelSize(15);
    name.setBold(true);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    painter.setFont(name);
    painter.drawText(QRectF(area.left(), centre.y() + 24, area.width(), 20), Qt::AlignHCenter | Qt::AlignTop,
        QStringLiteral("ORVEL"));
    painter.restore();
}
} // namespace

QPixmap framePicture()
{
    constexpr int width = 479;
    constexpr int height = 209;
    QPixmap picture(width, height);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 149, height, band);
    painter.fillRect(0, 0, width, 5, lightEdge);
    painter.fillRect(0, 0, 5, height, lightEdge);
    painter.fillRect(width - 4, 0, 4, height, darkEdge);
    painter.fillRect(0, height - 4, width, 4, darkEdge);
    paintMark(painter, QRectF(5, 18, 144, 80));
    return picture;
}

QPixmap exclamationPicture()
{
    QPixmap picture(48, 49);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(darkEdge);
    painter.drawEllipse(QRectF(1, 1, 46, 46));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(21, 9, 6, 21), 3, 3);
    painter.drawEllipse(QRectF(20.5, 33, 7, 7));
    return picture;
}

} // namespace errors
