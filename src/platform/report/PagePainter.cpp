#include "PagePainter.h"

#include "FontMetrics.h"
#include "Page.h"

#include <QPaintDevice>
#include <QPainter>

namespace report {

namespace {

QRectF scaled(const QRectF &mm, double k)
{
    return QRectF(mm.left() * k, mm.top() * k, mm.width() * k, mm.height() * k);
}

Qt::Alignment horizontal(Align a)
{
    switch (a) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

void paintBox(QPainter &painter, const DrawItem &item, double k)
{
    painter.setPen(item.outlined ? QPen(item.pen, item.penWidthMm * k) : QPen(Qt::NoPen));
    painter.setBrush(item.filled ? QBrush(item.fill) : QBrush(Qt::NoBrush));
    painter.drawRect(scaled(item.rect, k));
}

void paintLine(QPainter &painter, const DrawItem &item, double k)
{
    painter.setPen(QPen(item.pen, item.penWidthMm * k));
    const QRectF r = scaled(item.rect, k);
    painter.drawLine(r.topLeft(), r.topRight());
}

void paintText(QPainter &painter, const DrawItem &item, double k, double fontFactor)
{
    painter.setPen(item.pen);
    painter.setFont(qtFont(item.font, item.font.points * fontFactor));
    const QRectF box = scaled(item.rect, k);
    if (item.clip) {
        painter.save();
        painter.setClipRect(box);
    }
    const int flags = int(Qt::AlignTop | horizontal(item.alignment)) | Qt::TextSingleLine | Qt::TextDontClip;
    for (qsizetype i = 0; i < item.lines.size(); ++i) {
        const QRectF line(box.left(), box.top() + double(i) * item.lineHeight * k, box.width(), item.lineHeight * k);
        painter.drawText(line, flags, item.lines.at(i));
    }
    if (item.clip)
        painter.restore();
}

} // namespace

void paintPage(QPainter &painter, const Page &page, double unitsPerMm)
{
    // Point sizes are converted with the device's resolution; the units asked for may differ from it.
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 72;
    const double fontFactor = unitsPerMm * 25.4 / double(dpi);
    for (const DrawItem &item : page.items) {
        switch (item.kind) {
        case DrawItem::Kind::Box:
            paintBox(painter, item, unitsPerMm);
            break;
        case DrawItem::Kind::Line:
            paintLine(painter, item, unitsPerMm);
            break;
        case DrawItem::Kind::Text:
            paintText(painter, item, unitsPerMm, fontFactor);
            break;
        }
    }
}

} // namespace report
