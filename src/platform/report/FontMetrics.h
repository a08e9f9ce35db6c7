#pragma once

// Real text measures for the layout, from the fonts the painter will use (needs a QGuiApplication).

#include "Design.h"
#include "TextMetrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <memory>
#include <vector>

namespace report {

// The QFont that draws a design font at the given size in points.
QFont qtFont(const Font &font, double points);

class FontMetrics : public TextMetrics
{
public:
    FontMetrics();
    ~FontMetrics() override;

    double textWidth(const QString &text, const Font &font) override; // mm
    double lineHeight(const Font &font) override;                     // mm, from one line's top to the next
    double ascent(const Font &font);                                  // mm

private:
    struct Measures
    {
        Font font;
        std::unique_ptr<QFontMetricsF> metrics;
        double lineHeight = 0;
        double ascent = 0;
        // A report measures the same few texts (dates, codes, headings) over and over.
        QHash<QString, double> widths;
    };
    Measures &measures(const Font &font);

    // A design has a handful of fonts: a short list beats building a key per measure.
    std::vector<std::unique_ptr<Measures>> m_fonts;
    Measures *m_last = nullptr;
};

} // namespace report
