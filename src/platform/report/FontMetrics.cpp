#include "FontMetrics.h"

namespace report {

namespace {

// Measured at ten times the size with hinting off, so the widths scale to any resolution.
constexpr double measureScale = 10.0;

double pixelsToMm(double pixels)
{
    // QFontMetricsF without a device measures at the screen's logical resolution.
    return pixels / measureScale * 25.4 / 96.0;
}

// Bounds the width cache of one font; a report of unique long texts must not grow it for ever.
constexpr qsizetype maxCachedWidths = 8192;

} // namespace

QFont qtFont(const Font &font, double points)
{
    QFont f(font.family);
    f.setPointSizeF(points);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

FontMetrics::FontMetrics() = default;
FontMetrics::~FontMetrics() = default;

FontMetrics::Measures &FontMetrics::measures(const Font &font)
{
    if (m_last && m_last->font == font)
        return *m_last;
    for (const auto &m : m_fonts) {
        if (m->font == font) {
            m_last = m.get();
            return *m_last;
        }
    }
    auto m = std::make_unique<Measures>();
    m->font = font;
    // Point sizes are relative to 72 dpi; the metrics below use 96, hence the factor.
    QFont f = qtFont(font, font.points * measureScale * 72.0 / 72.0);
    f.setPixelSize(qRound(font.points * measureScale * 96.0 / 72.0));
    m->metrics = std::make_unique<QFontMetricsF>(f);
    m->lineHeight = pixelsToMm(m->metrics->height());
    m->ascent = pixelsToMm(m->metrics->ascent());
    m_fonts.push_back(std::move(m));
    m_last = m_fonts.back().get();
    return *m_last;
}

double FontMetrics::textWidth(const QString &text, const Font &font)
{
    Measures &m = measures(font);
    const auto it = m.widths.constFind(text);
    if (it != m.widths.cend())
        return *it;
    if (m.widths.size() >= maxCachedWidths)
        m.widths.clear();
    const double width = pixelsToMm(m.metrics->horizontalAdvance(text));
    m.widths.insert(text, width);
    return width;
}

double FontMetrics::lineHeight(const Font &font)
{
    return measures(font).lineHeight;
}

double FontMetrics::ascent(const Font &font)
{
    return measures(font).ascent;
}

} // namespace report
