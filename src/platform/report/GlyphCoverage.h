#pragma once

// Text that no installed font can draw must not vanish from a PDF without a word: such characters
// become the missing-glyph mark, and the caller is told which they were. Characters that the design
// font lacks but another installed font has are left alone: the painter draws them with that font,
// as fontconfig proposes it.

#include "Page.h"

#include <QStringList>

namespace report {

// Whether any installed font (as fontconfig lists them) has a glyph for the code point.
bool anyFontHas(char32_t codePoint);

// Replaces, in every text of the document, each character no installed font has by the
// missing-glyph mark (U+FFFD, or "?" where no font has that either). Returns one warning naming
// those characters, or nothing when there were none.
QStringList markMissingGlyphs(Document &document);

} // namespace report
