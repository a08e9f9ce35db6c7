// Everything the report engine and the windows ask of Qt's print support, in a module of its own:
// opened when a printer or a print dialog is first needed, so loading the plug-in does not load
// Qt PrintSupport. The entry points are the ones PrintSupport.cpp looks up.
#include <QPrintDialog>
#include <QPrinter>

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
