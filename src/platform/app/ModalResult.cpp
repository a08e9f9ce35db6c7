#include "ModalResult.h"

#include <QDialog>

namespace app {

ModalResult showModal(QDialog &dialog)
{
    const int code = dialog.exec();
    if (code == QDialog::Rejected)
        return ModalResult::Cancel;
    if (code >= static_cast<int>(ModalResult::OK) && code <= static_cast<int>(ModalResult::No))
        return static_cast<ModalResult>(code);
    return ModalResult::None;
}

void endModal(QDialog &dialog, ModalResult result)
{
    if (result != ModalResult::None)
        dialog.done(static_cast<int>(result));
}

} // namespace app
