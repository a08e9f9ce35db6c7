#include "PrintDialogSetup.h"

#include <QPrintDialog>
#include <QPrinter>

namespace framework {

PrintDialogSetup::PrintDialogSetup(QWidget *window, bool pageRange)
    : m_printer(std::make_unique<QPrinter>()), m_dialog(std::make_unique<QPrintDialog>(m_printer.get(), window))
{
    m_dialog->setObjectName(QStringLiteral("PrintDialog1"));
    m_dialog->setOption(QAbstractPrintDialog::PrintPageRange, pageRange);
}

PrintDialogSetup::~PrintDialogSetup() = default;

} // namespace framework
