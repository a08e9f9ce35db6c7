#pragma once

// Real text measures for the layout, from the fonts the painter will use (needs a QGuiApplication).

#include "Design.h"
#include "TextMetrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <memory>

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
    const QFontMetricsF &metrics(const Font &font);

    QHash<QString, std::shared_ptr<QFontMetricsF>> m_cache;
};

} // namespace report
