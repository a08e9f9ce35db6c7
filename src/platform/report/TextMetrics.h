#pragma once

#include "Design.h"

#include <QString>

namespace report {

// What the layout needs to know of fonts, in millimetres.
class TextMetrics
{
public:
    virtual ~TextMetrics() = default;
    virtual double textWidth(const QString &text, const Font &font) = 0;
    virtual double lineHeight(const Font &font) = 0;
};

} // namespace report
