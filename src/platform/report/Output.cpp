#include "Output.h"

#include "HaruPdf.h"
#include "PagePainter.h"
#include "PrintSupport.h"

#include "platform/app/ModalResult.h"
#include "platform/db/LongWork.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <memory>
#include <stdexcept>

namespace report {

namespace {

QPageLayout pageLayout(const PageSetup &setup)
{
    const QPageSize size(
        QSizeF(setup.paperWidth, setup.paperHeight), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    // Margins are the design's business: the pages are painted from the paper's corner.
    return QPageLayout(size, setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
        QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0));
}

// Paints pages on a device whose layout was set to the paper with no margins.
void paintPages(QPagedPaintDevice &device, int resolution, const Document &document, int from, int to)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("cannot open the output device");
    const double unitsPerMm = double(resolution) / 25.4;
    bool first = true;
    for (const Page &page : document.pages) {
        if ((from > 0 && page.number < from) || (to > 0 && page.number > to))
            continue;
        db::reportWork(writingPage, page.number, qint64(document.pages.size()));
        if (!first)
            device.newPage();
        first = false;
        paintPage(painter, page, unitsPerMm);
    }
    painter.end();
}

} // namespace

PdfFileOutput::PdfFileOutput(QString fileName, Writer writer)
    : m_fileName(std::move(fileName)), m_writer(writer), m_used(writer)
{ }

void PdfFileOutput::write(Document document)
{
    // Written beside the target and moved over it when complete: a failure leaves the old file.
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(
            QStringLiteral("Cannot write '%1': %2").arg(m_fileName, file.errorString()).toStdString());
    m_used = m_writer == Writer::Direct && writeHaruPdf(document, file) ? Writer::Direct : Writer::Painter;
    if (m_used == Writer::Painter) {
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setTitle(document.setup.documentName);
        writer.setCreator(document.setup.documentName);
        writer.setPageLayout(pageLayout(document.setup));
        paintPages(writer, writer.resolution(), document, 0, 0);
    }
    // A stop asked for while the last page was written still leaves the old file.
    db::reportWork(writingPage, qint64(document.pages.size()), qint64(document.pages.size()));
    if (!file.commit())
        throw std::runtime_error(
            QStringLiteral("Cannot write '%1': %2").arg(m_fileName, file.errorString()).toStdString());
}

void printPages(const Document &document, QPrinter &printer, int fromPage, int toPage)
{
    print::setFullPage(&printer, true);
    printer.setPageLayout(pageLayout(document.setup));
    print::setDocName(&printer, document.setup.documentName);
    paintPages(printer, print::resolution(&printer), document, fromPage, toPage);
}

PrinterOutput::PrinterOutput(QWidget *dialogParent) : m_dialogParent(dialogParent) { }

void PrinterOutput::write(Document document)
{
    const std::unique_ptr<QPrinter> printer(print::newPrinter(QPrinter::HighResolution));
    print::setDocName(printer.get(), document.setup.documentName);
    // Goes before the printer it refers to.
    const std::unique_ptr<QPrintDialog> dialog(print::newPrintDialog(printer.get(), m_dialogParent));
    print::setOption(dialog.get(), QAbstractPrintDialog::PrintPageRange, true);
    print::setOption(dialog.get(), QAbstractPrintDialog::PrintToFile, true);
    print::setMinMax(dialog.get(), 1, int(document.pages.size()));
    // The user chooses in a dialog of its own, then the job goes out whole: a job cut short would
    // print (or leave in a file) part of the report.
    const db::PausedWork whole;
    if (app::showModal(*dialog) != app::ModalResult::OK)
        return;
    int from = 0;
    int to = 0;
    print::pageRange(printer.get(), from, to);
    printPages(document, *printer, from, to);
}

} // namespace report
