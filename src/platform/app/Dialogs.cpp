#include "Dialogs.h"

#include <QMessageBox>
#include <QPushButton>
#include <array>

namespace app {

namespace {

struct ButtonInfo
{
    Button button;
    QMessageBox::StandardButton standard;
    ModalResult result;
    const char16_t *caption;
    const char *name;
};

constexpr std::array<ButtonInfo, 7> buttonTable{{
    {Button::Yes, QMessageBox::Yes, ModalResult::Yes, u"&Sim", "Yes"},
    {Button::No, QMessageBox::No, ModalResult::No, u"&Não", "No"},
    {Button::OK, QMessageBox::Ok, ModalResult::OK, u"OK", "OK"},
    {Button::Cancel, QMessageBox::Cancel, ModalResult::Cancel, u"Cancelar", "Cancel"},
    {Button::Abort, QMessageBox::Abort, ModalResult::Abort, u"&Abortar", "Abort"},
    {Button::Retry, QMessageBox::Retry, ModalResult::Retry, u"&Repetir", "Retry"},
    {Button::Ignore, QMessageBox::Ignore, ModalResult::Ignore, u"&Ignorar", "Ignore"},
}};

QMessageBox::Icon iconOf(MsgType type)
{
    switch (type) {
    case MsgType::Warning:
        return QMessageBox::Warning;
    case MsgType::Error:
        return QMessageBox::Critical;
    case MsgType::Information:
        return QMessageBox::Information;
    case MsgType::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QString titleOf(MsgType type)
{
    switch (type) {
    case MsgType::Warning:
        return QStringLiteral("Aviso");
    case MsgType::Error:
        return QStringLiteral("Erro");
    case MsgType::Information:
        return QStringLiteral("Informação");
    case MsgType::Confirmation:
        return QStringLiteral("Confirmação");
    }
    return {};
}

QAbstractButton *firstOf(const QMessageBox &box, std::initializer_list<QMessageBox::StandardButton> candidates)
{
    for (const auto standard : candidates) {
        if (QAbstractButton *button = box.button(standard))
            return button;
    }
    return nullptr;
}

ModalResult runBox(
    const char *objectName, QMessageBox::Icon icon, const QString &title, const QString &text, Buttons buttons)
{
    QMessageBox box(icon, title, text);
    box.setObjectName(QLatin1String(objectName));
    if (!buttons)
        buttons = Button::OK;
    for (const ButtonInfo &info : buttonTable) {
        if (buttons.testFlag(info.button)) {
            QPushButton *button = box.addButton(info.standard);
            button->setText(QString::fromUtf16(info.caption));
            button->setObjectName(QLatin1String(info.name));
        }
    }
    if (auto *button
        = qobject_cast<QPushButton *>(firstOf(box, {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::Retry})))
        box.setDefaultButton(button);
    if (QAbstractButton *button = firstOf(box, {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok}))
        box.setEscapeButton(button);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const ButtonInfo &info : buttonTable) {
        if (info.standard == clicked)
            return info.result;
    }
    return ModalResult::Cancel;
}

} // namespace

ModalResult messageDlg(const QString &text, MsgType type, Buttons buttons)
{
    return runBox(messageDlgName, iconOf(type), titleOf(type), text, buttons);
}

ModalResult messageBox(const QString &text, const QString &caption, MsgType icon, Buttons buttons)
{
    return runBox(messageBoxName, iconOf(icon), caption, text, buttons);
}

void errorBox(const QString &text, const QString &title)
{
    runBox(errorBoxName, QMessageBox::Critical, title, text, Button::OK);
}

} // namespace app
