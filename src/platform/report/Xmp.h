#pragma once

// The XMP metadata packet of a PDF and the date forms the information dictionary and XMP use. The
// two must say the same for an archival PDF, so both come from here.

#include "DocumentInfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace report::xmp {

// "D:YYYYMMDDHHmmSS+HH'mm'" in the time's own offset from UTC.
QString pdfDate(const QDateTime &time);
// "YYYY-MM-DDThh:mm:ss+hh:mm", the same instant as pdfDate.
QString isoDate(const QDateTime &time);

// The packet, UTF-8, for info (created and producer already filled in). PdfForm::Archival adds
// the PDF/A-2b identification to the packet.
QByteArray packet(const DocumentInfo &info, PdfForm form);

} // namespace report::xmp
