#pragma once

// A laid-out report: what each page draws, in millimetres from the paper's top left.

#include "Design.h"
#include "DocumentInfo.h"

#include <QRectF>
#include <QStringList>
#include <vector>

namespace report {

struct DrawItem
{
    enum class Kind { Text, Box, Line };
    Kind kind = Kind::Text;
    QString name;      // the design element's name
    QRectF rect;       // Text: the clip rectangle; Line: from topLeft, horizontal, rect.width() long
    QStringList lines; // Text: already wrapped, one per line from the top
    double lineHeight = 0;
    bool clip = false; // Text: something runs out of rect, so the painter clips
    Font font;
    Align alignment = Align::Left;
    QColor pen = Qt::black;
    QColor fill = Qt::white;
    bool outlined = true;
    bool filled = true;
    double penWidthMm = 0.26;
};

// Where a band landed, for whoever checks the page's structure.
struct PlacedBand
{
    QString name;
    double top = 0;
    double height = 0;
};

struct Page
{
    int number = 1;
    std::vector<PlacedBand> bands;
    std::vector<DrawItem> items;
};

// The step an output reports while it writes or prints the pages (db::reportWork).
inline constexpr char writingPage[] = "Gravando página %1 de %2";

struct Document
{
    PageSetup setup;
    DocumentInfo info;
    std::vector<Page> pages;
};

} // namespace report
