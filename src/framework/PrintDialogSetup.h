#pragma once

#include <memory>

class QPrintDialog;
class QPrinter;
class QWidget;

namespace framework {

// A window's system print dialog PrintDialog1 with the printer it sets up. The dialog goes before
// the printer it refers to.
class PrintDialogSetup
{
public:
    PrintDialogSetup(QWidget *window, bool pageRange);
    ~PrintDialogSetup();
    PrintDialogSetup(const PrintDialogSetup &) = delete;
    PrintDialogSetup &operator=(const PrintDialogSetup &) = delete;

    QPrintDialog *dialog() const { return m_dialog.get(); }
    QPrinter *printer() const { return m_printer.get(); }

private:
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPrintDialog> m_dialog;
};

} // namespace framework
