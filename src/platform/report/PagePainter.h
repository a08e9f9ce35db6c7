#pragma once

class QPainter;

namespace report {

struct Page;

// Paints one laid-out page for every output (PDF, printer, viewer). The painter's origin is the
// paper's top left; unitsPerMm is how many of the painter's units make a millimetre (the viewer's
// zoom goes in there), and font sizes follow so that text keeps its place at any zoom.
void paintPage(QPainter &painter, const Page &page, double unitsPerMm);

} // namespace report
