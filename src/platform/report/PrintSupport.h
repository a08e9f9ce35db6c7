#pragma once

#include <QAbstractPrintDialog>
#include <QPrinter>
#include <QString>
#include <QStringList>

class QPrintDialog;
class QWidget;

// Qt's print support reached through a module opened at first use (libr206printsupport beside the
// binary that holds this code): printers and print dialogs are made there and freed here like any
// other object. A module that cannot be opened is an error naming it.
namespace report::print {

// What the user chose in the print dialog.
struct Choice
{
    QString printerName;
    QString outputFile; // not empty: print to this PDF file instead of a printer
    int copies = 1;
    bool collate = true;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    int fromPage = 0; // 0..0: all
    int toPage = 0;
};

// A queue of the print system, as it answers now.
struct QueueState
{
    bool exists = false;
    bool stopped = false;
    bool accepting = false;
};

// What the print system said to a job.
struct Submission
{
    enum class Outcome { Accepted, NoSuchPrinter, NotAccepting, Failed };
    Outcome outcome = Outcome::Failed;
    int job = 0;     // the job's number when accepted
    QString message; // the print system's words otherwise
};

QPrinter *newPrinter(QPrinter::PrinterMode mode);
QPrintDialog *newPrintDialog(QPrinter *printer, QWidget *parent);
void setOption(QPrintDialog *dialog, QAbstractPrintDialog::PrintDialogOption option, bool on);
void setMinMax(QPrintDialog *dialog, int min, int max);
void setDocName(QPrinter *printer, const QString &name);
void setFullPage(QPrinter *printer, bool on);
int resolution(const QPrinter *printer);
// The pages chosen in the print dialog, 0..0 for all.
void pageRange(const QPrinter *printer, int &from, int &to);
Choice choice(const QPrinter *printer);

// The print system's (CUPS) queues by name, and one queue's state.
QStringList queues();
QueueState queueState(const QString &printer);
// Hands a PDF file to a queue with the given copies and sides; the title names the job.
Submission submitPdf(const QString &printer, const QString &file, const QString &title, const Choice &options);

} // namespace report::print
