#pragma once

// What a written document says about itself: the PDF's information dictionary and XMP metadata.

#include <QDateTime>
#include <QString>

namespace report {

struct DocumentInfo
{
    QString title;
    QString subject;
    QString author;   // the company the document is about
    QString creator;  // the program that made it, with its version
    QString producer; // empty: the creator and the library that wrote the PDF
    QString language = QStringLiteral("pt-BR");
    QDateTime created; // invalid: the moment the file is written
};

// The archival form (PDF/A-2b) adds an output intent and the PDF/A identification to the metadata.
enum class PdfForm { Plain, Archival };

} // namespace report
