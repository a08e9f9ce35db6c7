// Everything the report engine and the windows ask of Qt's print support, in a module of its own:
// opened when a printer or a print dialog is first needed, so loading the plug-in does not load
// Qt PrintSupport. The entry points are the ones PrintSupport.cpp looks up.
#include "platform/report/PrintSupport.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <cups/cups.h>

#define R206_PRINT_EXPORT extern "C" __attribute__((visibility("default")))

R206_PRINT_EXPORT QPrinter *r206_newPrinter(QPrinter::PrinterMode mode)
{
    return new QPrinter(mode);
}

R206_PRINT_EXPORT QPrintDialog *r206_newPrintDialog(QPrinter *printer, QWidget *parent)
{
    return new QPrintDialog(printer, parent);
}

R206_PRINT_EXPORT void r206_setPrintDialogOption(QPrintDialog *dialog, QAbstractPrintDialog::PrintDialogOption option, bool on)
{
    dialog->setOption(option, on);
}

R206_PRINT_EXPORT void r206_setPrintDialogMinMax(QPrintDialog *dialog, int min, int max)
{
    dialog->setMinMax(min, max);
}

R206_PRINT_EXPORT void r206_setPrinterDocName(QPrinter *printer, const QString *name)
{
    printer->setDocName(*name);
}

R206_PRINT_EXPORT void r206_setPrinterFullPage(QPrinter *printer, bool on)
{
    printer->setFullPage(on);
}

R206_PRINT_EXPORT int r206_printerResolution(const QPrinter *printer)
{
    return printer->resolution();
}

// The range chosen in the dialog, 0..0 for all pages.
R206_PRINT_EXPORT void r206_printerPageRange(const QPrinter *printer, int *from, int *to)
{
    const bool range = printer->printRange() == QPrinter::PageRange;
    *from = range ? printer->fromPage() : 0;
    *to = range ? printer->toPage() : 0;
}

R206_PRINT_EXPORT void r206_printerChoice(const QPrinter *printer, report::print::Choice *choice)
{
    choice->printerName = printer->printerName();
    choice->outputFile = printer->outputFormat() == QPrinter::PdfFormat ? printer->outputFileName() : QString();
    choice->copies = printer->copyCount();
    choice->collate = printer->collateCopies();
    choice->duplex = printer->duplex();
    r206_printerPageRange(printer, &choice->fromPage, &choice->toPage);
}

// The print system itself: CUPS, as Qt's own print support uses it. Its server is the one the
// environment names (CUPS_SERVER, ~/.cups/client.conf), else the machine's.
R206_PRINT_EXPORT void r206_cupsQueues(QStringList *names)
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        if (!dests[i].instance)
            names->append(QString::fromUtf8(dests[i].name));
    }
    cupsFreeDests(count, dests);
}

R206_PRINT_EXPORT void r206_cupsQueueState(const QString *printer, report::print::QueueState *state)
{
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer->toUtf8().constData(), nullptr);
    if (!dest)
        return;
    state->exists = true;
    const char *printerState = cupsGetOption("printer-state", dest->num_options, dest->options);
    state->stopped = printerState && qstrcmp(printerState, "5") == 0;
    const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    state->accepting = !accepting || qstrcmp(accepting, "true") == 0;
    cupsFreeDests(1, dest);
}

R206_PRINT_EXPORT void r206_cupsSubmitPdf(const QString *printer, const QString *file, const QString *title,
    const report::print::Choice *options, report::print::Submission *submission)
{
    using Outcome = report::print::Submission::Outcome;
    cups_option_t *cupsOptions = nullptr;
    int count = 0;
    const QByteArray copies = QByteArray::number(std::max(1, options->copies));
    count = cupsAddOption("copies", copies.constData(), count, &cupsOptions);
    count = cupsAddOption("multiple-document-handling",
        options->collate ? "separate-documents-collated-copies" : "separate-documents-uncollated-copies", count,
        &cupsOptions);
    const char *sides = options->duplex == QPrinter::DuplexLongSide ? "two-sided-long-edge"
        : options->duplex == QPrinter::DuplexShortSide              ? "two-sided-short-edge"
        : options->duplex == QPrinter::DuplexAuto                   ? nullptr
                                                                    : "one-sided";
    if (sides)
        count = cupsAddOption("sides", sides, count, &cupsOptions);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer->toUtf8().constData(),
        QFile::encodeName(*file).constData(), title->toUtf8().constData(), count, cupsOptions);
    cupsFreeOptions(count, cupsOptions);
    if (job > 0) {
        submission->outcome = Outcome::Accepted;
        submission->job = job;
        return;
    }
    const ipp_status_t status = cupsLastError();
    submission->outcome = status == IPP_STATUS_ERROR_NOT_FOUND ? Outcome::NoSuchPrinter
        : status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS        ? Outcome::NotAccepting
                                                               : Outcome::Failed;
    submission->message = QString::fromUtf8(cupsLastErrorString());
}
