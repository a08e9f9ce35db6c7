#include "Output.h"

#include "GlyphCoverage.h"
#include "HaruPdf.h"
#include "PagePainter.h"
#include "PdfStamp.h"
#include "PrintJob.h"
#include "PrintSupport.h"

#include "platform/app/Abort.h"
#include "platform/app/Dialogs.h"
#include "platform/app/ModalResult.h"
#include "platform/files/OutputError.h"
#include "platform/files/OutputFile.h"
#include "platform/db/LongWork.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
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

// What the caller left open: the moment of writing, a title, and the writer in the producer.
void completeInfo(DocumentInfo &info, PdfFileOutput::Writer writer, const QString &documentName)
{
    if (info.title.isEmpty())
        info.title = documentName;
    if (!info.created.isValid())
        info.created = QDateTime::currentDateTime();
    const QTime time = info.created.time();
    info.created.setTime(QTime(time.hour(), time.minute(), time.second()));
    if (info.creator.isEmpty())
        info.creator = QStringLiteral("R206 report engine " R206_SYSTEM_VERSION);
    if (info.producer.isEmpty())
        info.producer = info.creator
            + (writer == PdfFileOutput::Writer::Direct ? QStringLiteral(" (libharu)")
                                                       : QStringLiteral(" (Qt %1)").arg(QLatin1String(qVersion())));
}

} // namespace

PdfFileOutput::PdfFileOutput(QString fileName, Writer writer, PdfForm form)
    : m_fileName(std::move(fileName)), m_writer(writer), m_used(writer), m_form(form)
{ }

void PdfFileOutput::write(Document document)
{
    // Written beside the target and moved over it when complete: a failure leaves the old file.
    files::OutputFile output(m_fileName);
    QFile &file = output.device();
    m_warnings = markMissingGlyphs(document);
    DocumentInfo info = document.info;
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    m_used = m_writer == Writer::Direct && writeHaruPdf(document, pdf) ? Writer::Direct : Writer::Painter;
    if (m_used == Writer::Painter) {
        QPdfWriter writer(&pdf);
        writer.setResolution(1200);
        writer.setTitle(document.setup.documentName);
        writer.setCreator(document.setup.documentName);
        writer.setPageLayout(pageLayout(document.setup));
        paintPages(writer, writer.resolution(), document, 0, 0);
    }
    // A stop asked for while the last page was written still leaves the old file.
    db::reportWork(writingPage, qint64(document.pages.size()), qint64(document.pages.size()));
    completeInfo(info, m_used, document.setup.documentName);
    try {
        stampPdf(pdf.data(), info, m_form, file);
    } catch (const std::runtime_error &) {
        if (file.error() == QFileDevice::NoError)
            throw;
    }
    if (file.error() != QFileDevice::NoError)
        throw files::OutputError(QStringLiteral("Cannot write '%1': %2").arg(m_fileName, file.errorString()));
    output.commit();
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
    const print::Choice chosen = print::choice(printer.get());
    if (!chosen.outputFile.isEmpty()) { // "print to file": the PDF the engine writes
        keepPages(document, chosen.fromPage, chosen.toPage);
        PdfFileOutput(chosen.outputFile).write(std::move(document));
        return;
    }
    PrintResult result;
    try {
        result = sendToPrinter(std::move(document), chosen);
    } catch (const PrintError &error) {
        // Said here, where the user is; the window keeps everything and may print again.
        app::messageDlg(QString::fromUtf8(error.what()), app::MsgType::Warning);
        app::silentAbort();
    }
    if (result.printerStopped)
        app::messageDlg(printerStoppedMessage(chosen.printerName), app::MsgType::Information);
}

} // namespace report
