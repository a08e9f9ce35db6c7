#pragma once

// Text measurement and wrapping, apart from any painting.

#include "Design.h"

#include <QStringList>
#include <functional>

namespace report {

// Width of a text in a font, in millimetres.
using MeasureText = std::function<double(const QString &text, const Font &font)>;

// Splits text at its line breaks (empty lines kept) and, when wrap is on, each paragraph at word
// boundaries so that every line fits width; a single word wider than width goes on a line of its own,
// broken by characters. Spaces at a wrap point are dropped; those inside a line are kept.
QStringList wrapText(const QString &text, double width, const Font &font, bool wrap, const MeasureText &measure);

} // namespace report
