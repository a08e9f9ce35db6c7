#pragma once

#include <QAbstractPrintDialog>
#include <QPrinter>
#include <QString>

class QPrintDialog;
class QWidget;

// Qt's print support reached through a module opened at first use (libr206printsupport beside the
// binary that holds this code): printers and print dialogs are made there and freed here like any
// other object. A module that cannot be opened is an error naming it.
namespace report::print {

QPrinter *newPrinter(QPrinter::PrinterMode mode);
QPrintDialog *newPrintDialog(QPrinter *printer, QWidget *parent);
void setOption(QPrintDialog *dialog, QAbstractPrintDialog::PrintDialogOption option, bool on);
void setMinMax(QPrintDialog *dialog, int min, int max);
void setDocName(QPrinter *printer, const QString &name);
void setFullPage(QPrinter *printer, bool on);
int resolution(const QPrinter *printer);
// The pages chosen in the print dialog, 0..0 for all.
void pageRange(const QPrinter *printer, int &from, int &to);

} // namespace report::print
