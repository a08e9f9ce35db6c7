#pragma once

// Writes a laid-out document as PDF with libharu, straight from the display list: the same places,
// fonts and clipping as the painter, without a painter in between.

#include "Page.h"

class QIODevice;

namespace report {

// Writes the whole file to out (open for writing). Returns false, having written and changed nothing,
// when the document holds what this writer cannot carry faithfully (a character outside
// Windows-1252, a font that is not a TrueType file); the caller then paints it instead. Otherwise
// empties each page's items once written, so that the display list and the PDF are not both held
// whole. Throws std::runtime_error when the PDF cannot be built or written to out.
bool writeHaruPdf(Document &document, QIODevice &out);

} // namespace report
