#include "BandRenderer.h"

#include "Paging.h"
#include "Sums.h"
#include "TextMetrics.h"
#include "TextWrap.h"
#include "ValueText.h"

#include "platform/format/FormatSettings.h"

#include <cmath>

namespace report {

namespace {

bool isText(ElementKind kind)
{
    return kind != ElementKind::Shape && kind != ElementKind::Line;
}

DrawItem boxItem(const Element &e, double height)
{
    DrawItem item;
    item.kind = DrawItem::Kind::Box;
    item.name = e.name;
    item.rect = QRectF(e.left, e.top, e.width, height);
    item.pen = e.pen;
    item.fill = e.fill;
    item.outlined = e.outlined;
    item.filled = e.fill.alpha() > 0;
    item.penWidthMm = e.penWidthMm;
    return item;
}

DrawItem lineItem(const Element &e)
{
    DrawItem item;
    item.kind = DrawItem::Kind::Line;
    item.name = e.name;
    item.rect = QRectF(e.left, e.top, e.width, 0);
    item.pen = e.pen;
    item.penWidthMm = e.penWidthMm;
    return item;
}

} // namespace

BandRenderer::BandRenderer(TextMetrics &metrics) : m_metrics(metrics) { }

QString BandRenderer::textOf(const Element &e, const BandContext &context)
{
    switch (e.kind) {
    case ElementKind::Label:
    case ElementKind::Memo:
        return e.text;
    case ElementKind::DataField:
        return context.value ? m_values.text(context.value(e.column), e.displayFormat) : QString();
    case ElementKind::Calc:
        return context.sums ? m_values.text(context.sums->value(e), e.displayFormat) : QString();
    case ElementKind::SystemVariable:
        if (e.variable == SystemVariable::PageNumber)
            return QString::number(context.pageNumber);
        return format::formatDateTime(format::current().shortDateFormat, context.today.startOfDay());
    case ElementKind::Shape:
    case ElementKind::Line:
        break;
    }
    return {};
}

DrawItem BandRenderer::textItem(const Element &e, const QString &text, const QRectF &box)
{
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.name = e.name;
    item.font = e.font;
    item.alignment = e.alignment;
    item.pen = e.pen;
    item.lineHeight = m_metrics.lineHeight(e.font);
    item.rect = box;
    if (e.autoSize && !e.wordWrap) {
        const double width = m_metrics.textWidth(text, e.font);
        const double left = e.alignment == Align::Left ? box.left()
            : e.alignment == Align::Right              ? box.right() - width
                                                       : box.center().x() - width / 2;
        item.rect = QRectF(left, box.top(), width, std::max(box.height(), item.lineHeight));
    }
    const MeasureText measure = [this](const QString &t, const Font &f) { return m_metrics.textWidth(t, f); };
    QStringList lines = wrapText(text, item.rect.width(), e.font, e.wordWrap, measure);
    if (e.stretch) {
        item.rect.setHeight(std::max(item.rect.height(), lines.size() * item.lineHeight));
    } else {
        // Only whole lines show; the first one always does, clipped if it must be.
        const auto visible = qsizetype(std::max(1.0, std::floor(item.rect.height() / item.lineHeight + 1e-6)));
        item.clip = lines.size() > visible || lines.size() * item.lineHeight > item.rect.height() + 1e-6;
        if (lines.size() > visible)
            lines = lines.mid(0, visible);
    }
    for (const QString &l : std::as_const(lines)) {
        if (!item.clip && m_metrics.textWidth(l, e.font) > item.rect.width() + 1e-6)
            item.clip = true;
    }
    item.lines = std::move(lines);
    return item;
}

RenderedBand BandRenderer::render(const Band &band, const BandContext &context)
{
    RenderedBand out;
    out.name = band.name;
    out.items.reserve(band.elements.size());
    std::vector<double> stretchedBottoms;
    std::vector<std::size_t> followers; // shapes and lines that take the band's final height
    for (const Element &e : band.elements) {
        if (e.kind == ElementKind::Shape) {
            if (e.stretchWithBand)
                followers.push_back(out.items.size());
            out.items.push_back(boxItem(e, e.height));
        } else if (e.kind == ElementKind::Line) {
            out.items.push_back(lineItem(e));
        } else if (isText(e.kind)) {
            DrawItem item = textItem(e, textOf(e, context), QRectF(e.left, e.top, e.width, e.height));
            if (e.stretch)
                stretchedBottoms.push_back(item.rect.bottom());
            out.items.push_back(std::move(item));
        }
    }
    out.height = fittedBandHeight(band.height, band.grows, stretchedBottoms);
    for (const std::size_t i : followers) {
        QRectF &r = out.items[i].rect;
        r.setHeight(r.height() + out.height - band.height);
    }
    return out;
}

void translate(std::vector<DrawItem> &items, double dx, double dy)
{
    for (DrawItem &item : items)
        item.rect.translate(dx, dy);
}

} // namespace report
