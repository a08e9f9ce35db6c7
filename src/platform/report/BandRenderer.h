#pragma once

// Turns one band, with the current row's values, into what it draws, relative to the band's top left.

#include "Design.h"
#include "Page.h"
#include "ValueText.h"

#include <QDate>
#include <functional>

namespace report {

class TextMetrics;
class Sums;

struct RenderedBand
{
    QString name;
    double height = 0;
    std::vector<DrawItem> items;
};

struct BandContext
{
    std::function<QVariant(const QString &column)> value; // the current row
    const Sums *sums = nullptr;
    int pageNumber = 1;
    QDate today;
};

class BandRenderer
{
public:
    explicit BandRenderer(TextMetrics &metrics);

    RenderedBand render(const Band &band, const BandContext &context);

    // A text element as drawn in the given box: lines wrapped as the element asks, cut to the lines
    // wholly inside the box (at least one) unless the element stretches; clip set when something overflows.
    DrawItem textItem(const Element &element, const QString &text, const QRectF &box);

private:
    QString textOf(const Element &element, const BandContext &context);

    TextMetrics &m_metrics;
    ValueTexts m_values;
};

// Moves drawn items down by dy millimetres and right by dx.
void translate(std::vector<DrawItem> &items, double dx, double dy);

} // namespace report
