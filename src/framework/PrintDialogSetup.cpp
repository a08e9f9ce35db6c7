#include "PrintDialogSetup.h"

#include "platform/report/PrintSupport.h"

#include <QPrintDialog>
#include <QPrinter>

namespace framework {

PrintDialogSetup::PrintDialogSetup(QWidget *window, bool pageRange)
    : m_printer(report::print::newPrinter(QPrinter::ScreenResolution)),
      m_dialog(report::print::newPrintDialog(m_printer.get(), window))
{
    m_dialog->setObjectName(QStringLiteral("PrintDialog1"));
    report::print::setOption(m_dialog.get(), QAbstractPrintDialog::PrintPageRange, pageRange);
}

PrintDialogSetup::~PrintDialogSetup() = default;

} // namespace framework
