#pragma once

class QDialog;

namespace app {

// How a modal window ended, with the system's numbering.
enum class ModalResult { None = 0, OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// Runs the dialog modally. accept() gives OK, reject() (Esc, closing the window) Cancel, and
// endModal() any other result.
ModalResult showModal(QDialog &dialog);

// Ends a dialog run by showModal with the given result; None leaves it open.
void endModal(QDialog &dialog, ModalResult result);

} // namespace app
