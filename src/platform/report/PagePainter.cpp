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

// Sets pen, brush and font only when they change: PDF output writes every change into the page.
class PainterState
{
public:
    PainterState(QPainter &painter, double fontFactor) : m_painter(painter), m_fontFactor(fontFactor) { }

    void outline(bool outlined, const DrawItem &item, double k)
    {
        const QPen pen = outlined ? QPen(item.pen, item.penWidthMm * k) : QPen(Qt::NoPen);
        if (m_painter.pen() != pen)
            m_painter.setPen(pen);
    }
    void fill(const DrawItem &item)
    {
        const QColor fill = item.filled ? item.fill : QColor();
        if (!m_brushSet || fill != m_fill) {
            m_painter.setBrush(item.filled ? QBrush(fill) : QBrush(Qt::NoBrush));
            m_fill = fill;
            m_brushSet = true;
        }
    }
    // Text takes only the pen's colour, so the outline's pen serves when the colour is the same.
    void textColour(const QColor &colour)
    {
        const QPen &pen = m_painter.pen();
        if (pen.style() == Qt::NoPen || pen.color() != colour)
            m_painter.setPen(colour);
    }
    void font(const Font &font)
    {
        if (!m_fontSet || !(font == m_font)) {
            m_painter.setFont(qtFont(font, font.points * m_fontFactor));
            m_font = font;
            m_fontSet = true;
        }
    }

private:
    QPainter &m_painter;
    double m_fontFactor;
    QColor m_fill;
    bool m_brushSet = false;
    Font m_font;
    bool m_fontSet = false;
};

void paintBox(QPainter &painter, PainterState &state, const DrawItem &item, double k)
{
    state.outline(item.outlined, item, k);
    state.fill(item);
    painter.drawRect(scaled(item.rect, k));
}

void paintLine(QPainter &painter, PainterState &state, const DrawItem &item, double k)
{
    state.outline(true, item, k);
    const QRectF r = scaled(item.rect, k);
    painter.drawLine(r.topLeft(), r.topRight());
}

void paintText(QPainter &painter, PainterState &state, const DrawItem &item, double k)
{
    state.textColour(item.pen);
    state.font(item.font);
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
    PainterState state(painter, unitsPerMm * 25.4 / double(dpi));
    for (const DrawItem &item : page.items) {
        switch (item.kind) {
        case DrawItem::Kind::Box:
            paintBox(painter, state, item, unitsPerMm);
            break;
        case DrawItem::Kind::Line:
            paintLine(painter, state, item, unitsPerMm);
            break;
        case DrawItem::Kind::Text:
            paintText(painter, state, item, unitsPerMm);
            break;
        }
    }
}

} // namespace report
