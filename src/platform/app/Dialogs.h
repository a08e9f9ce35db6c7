#pragma once

#include "ModalResult.h"

#include <QFlags>
#include <QString>

namespace app {

enum class MsgType { Warning, Error, Information, Confirmation };

enum class Button { OK = 0x01, Cancel = 0x02, Yes = 0x04, No = 0x08, Abort = 0x10, Retry = 0x20, Ignore = 0x40 };
Q_DECLARE_FLAGS(Buttons, Button)
Q_DECLARE_OPERATORS_FOR_FLAGS(Buttons)

// The modal boxes below are QMessageBoxes with these object names; each button's object name is its
// Button name ("OK", "Yes", "No", "Cancel", "Abort", "Retry", "Ignore"). Captions are Portuguese.
inline constexpr char messageDlgName[] = "MessageDlg";
inline constexpr char messageBoxName[] = "MessageBox";
inline constexpr char errorBoxName[] = "ErrorBox";

// The standard message dialog: titled "Aviso", "Erro", "Informação" or "Confirmação" after its type,
// with the matching icon (Confirmation shows the question icon). The default button is OK, else Yes,
// else Retry; Esc gives Cancel, else No, else OK when the box has them. No buttons means OK.
ModalResult messageDlg(const QString &text, MsgType type, Buttons buttons = Button::OK);

// The system message box with a caption of the caller's, e.g. ".:: Processo Concluído ::.".
ModalResult messageBox(const QString &text, const QString &caption, MsgType icon, Buttons buttons = Button::OK);

// The error box shown for an exception when the application has no exception handler.
void errorBox(const QString &text, const QString &title);

} // namespace app
