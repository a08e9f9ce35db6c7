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

QString key(const Font &font)
{
    return font.family + QLatin1Char('|') + QString::number(font.points) + QLatin1Char('|')
        + QLatin1Char(font.bold ? 'b' : '-') + QLatin1Char(font.italic ? 'i' : '-');
}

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

const QFontMetricsF &FontMetrics::metrics(const Font &font)
{
    const QString k = key(font);
    auto it = m_cache.find(k);
    if (it == m_cache.end()) {
        // Point sizes are relative to 72 dpi; the metrics below use 96, hence the factor.
        QFont f = qtFont(font, font.points * measureScale * 72.0 / 72.0);
        f.setPixelSize(qRound(font.points * measureScale * 96.0 / 72.0));
        it = m_cache.insert(k, std::make_shared<QFontMetricsF>(f));
    }
    return **it;
}

double FontMetrics::textWidth(const QString &text, const Font &font)
{
    return pixelsToMm(metrics(font).horizontalAdvance(text));
}

double FontMetrics::lineHeight(const Font &font)
{
    return pixelsToMm(metrics(font).height());
}

double FontMetrics::ascent(const Font &font)
{
    return pixelsToMm(metrics(font).ascent());
}

} // namespace report
