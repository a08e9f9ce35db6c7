#pragma once

// Gives a PDF written by either writer what it says about itself: the information dictionary,
// the XMP metadata, the document language and, in the archival form, what PDF/A-2b asks besides
// (an sRGB output intent, the identification in the metadata, a file identifier). The pages,
// fonts and their compressed streams pass through untouched.

#include "DocumentInfo.h"

#include <QByteArray>

class QIODevice;

namespace report {

// Reads the PDF in `pdf` and writes the stamped file to out. info must have its creation time and
// producer filled in. Throws std::runtime_error when the PDF cannot be read or written, or the
// archival form's colour profile is missing.
void stampPdf(const QByteArray &pdf, const DocumentInfo &info, PdfForm form, QIODevice &out);

// The sRGB profile the archival form embeds (from the Debian package icc-profiles-free or colord);
// empty when none is installed.
QString srgbProfileFile();

} // namespace report
