#include "PrintSupport.h"

#include "platform/app/LateLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <dlfcn.h>

QPrinter *r206_newPrinter(QPrinter::PrinterMode mode);
QPrintDialog *r206_newPrintDialog(QPrinter *printer, QWidget *parent);
void r206_setPrintDialogOption(QPrintDialog *dialog, QAbstractPrintDialog::PrintDialogOption option, bool on);
void r206_setPrintDialogMinMax(QPrintDialog *dialog, int min, int max);
void r206_setPrinterDocName(QPrinter *printer, const QString *name);
void r206_setPrinterFullPage(QPrinter *printer, bool on);
int r206_printerResolution(const QPrinter *printer);
void r206_printerPageRange(const QPrinter *printer, int *from, int *to);
void r206_printerChoice(const QPrinter *printer, report::print::Choice *choice);
void r206_cupsQueues(QStringList *names);
void r206_cupsQueueState(const QString *printer, report::print::QueueState *state);
void r206_cupsSubmitPdf(const QString *printer, const QString *file, const QString *title,
    const report::print::Choice *options, report::print::Submission *submission);

namespace report::print {

namespace {
// The module sits beside the library this code was linked into (the plug-in), or beside the program.
QString moduleFile()
{
    const QString name = QStringLiteral(R206_PRINT_MODULE);
    Dl_info self{};
    if (dladdr(reinterpret_cast<void *>(&moduleFile), &self) && self.dli_fname) {
        const QString beside = QFileInfo(QString::fromLocal8Bit(self.dli_fname)).absoluteDir().filePath(name);
        if (QFileInfo::exists(beside))
            return beside;
    }
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

#define R206_PRINT_FUNCTIONS(X) \
    X(r206_newPrinter) \
    X(r206_newPrintDialog) \
    X(r206_setPrintDialogOption) \
    X(r206_setPrintDialogMinMax) \
    X(r206_setPrinterDocName) \
    X(r206_setPrinterFullPage) \
    X(r206_printerResolution) \
    X(r206_printerPageRange) \
    X(r206_printerChoice) \
    X(r206_cupsQueues) \
    X(r206_cupsQueueState) \
    X(r206_cupsSubmitPdf)
R206_LATE_FUNCTIONS(PrintModule, module, moduleFile(), R206_PRINT_FUNCTIONS)

} // namespace

QPrinter *newPrinter(QPrinter::PrinterMode mode)
{
    return module().r206_newPrinter(mode);
}

QPrintDialog *newPrintDialog(QPrinter *printer, QWidget *parent)
{
    return module().r206_newPrintDialog(printer, parent);
}

void setOption(QPrintDialog *dialog, QAbstractPrintDialog::PrintDialogOption option, bool on)
{
    module().r206_setPrintDialogOption(dialog, option, on);
}

void setMinMax(QPrintDialog *dialog, int min, int max)
{
    module().r206_setPrintDialogMinMax(dialog, min, max);
}

void setDocName(QPrinter *printer, const QString &name)
{
    module().r206_setPrinterDocName(printer, &name);
}

void setFullPage(QPrinter *printer, bool on)
{
    module().r206_setPrinterFullPage(printer, on);
}

int resolution(const QPrinter *printer)
{
    return module().r206_printerResolution(printer);
}

void pageRange(const QPrinter *printer, int &from, int &to)
{
    module().r206_printerPageRange(printer, &from, &to);
}

Choice choice(const QPrinter *printer)
{
    Choice chosen;
    module().r206_printerChoice(printer, &chosen);
    return chosen;
}

QStringList queues()
{
    QStringList names;
    module().r206_cupsQueues(&names);
    return names;
}

QueueState queueState(const QString &printer)
{
    QueueState state;
    module().r206_cupsQueueState(&printer, &state);
    return state;
}

Submission submitPdf(const QString &printer, const QString &file, const QString &title, const Choice &options)
{
    Submission submission;
    module().r206_cupsSubmitPdf(&printer, &file, &title, &options, &submission);
    return submission;
}

} // namespace report::print
