#pragma once

// The places a laid-out report goes to. Each takes the whole document; the report lays out once.

#include "Page.h"

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace report {

class Output
{
public:
    virtual ~Output() = default;
    virtual void write(Document document) = 0;
    // The pages laid out so far, while the report is still being laid out; write() follows with the
    // whole document unless the layout stops.
    virtual void pagesSoFar(const Document &) { }
};

// Keeps the pages as they are: for the viewer and for tests.
class RecordingOutput : public Output
{
public:
    void write(Document document) override { m_documents.push_back(std::move(document)); }
    const std::vector<Document> &documents() const { return m_documents; }

private:
    std::vector<Document> m_documents;
};

// Writes a PDF file, one paper page per page, no dialog, saying what it is (the document's info,
// see PdfStamp.h). Throws std::runtime_error when the file
// cannot be written; the file is replaced only when complete.
class PdfFileOutput : public Output
{
public:
    // Direct writes the display list with libharu (fast); Painter paints it as the printer does.
    // Direct falls back to Painter for a document it cannot carry (text outside Windows-1252).
    enum class Writer { Direct, Painter };

    explicit PdfFileOutput(QString fileName, Writer writer = Writer::Direct, PdfForm form = PdfForm::Plain);
    void write(Document document) override;
    Writer usedWriter() const { return m_used; } // by the last write
    // Of the last write: characters no installed font has, shown as the missing-glyph mark.
    const QStringList &warnings() const { return m_warnings; }

private:
    QString m_fileName;
    Writer m_writer;
    Writer m_used;
    PdfForm m_form;
    QStringList m_warnings;
};

// Paints pages on a printer that is already set up, from..to 1-based (0, 0: all).
void printPages(const Document &document, QPrinter &printer, int fromPage = 0, int toPage = 0);

// The system print dialog (printer, page range, printing to a file allowed), then the pages chosen.
class PrinterOutput : public Output
{
public:
    explicit PrinterOutput(QWidget *dialogParent = nullptr);
    void write(Document document) override;

private:
    QWidget *m_dialogParent;
};

} // namespace report
