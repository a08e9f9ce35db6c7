#include "platform/app/Dialogs.h"
#include "support/ModalDriver.h"

#include <QDialog>
#include <QTest>

using namespace Qt::StringLiterals;
using app::Button;
using app::Buttons;
using app::ModalResult;
using app::MsgType;

class DialogsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void messageDlg_data();
    void messageDlg();
    void buttonCaptionsArePortuguese();
    void escape_data();
    void escape();
    void messageBoxCarriesItsCaption_data();
    void messageBoxCarriesItsCaption();
    void showModal_data();
    void showModal();
    void endModalWithNoneKeepsTheDialogOpen();
};

void DialogsTest::messageDlg_data()
{
    QTest::addColumn<MsgType>("type");
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<QString>("click");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<ModalResult>("result");

    QTest::newRow("warning") << MsgType::Warning << Buttons(Button::OK) << u"OK"_s << u"Aviso"_s << QMessageBox::Warning
                             << QStringList{u"OK"_s} << u"OK"_s << ModalResult::OK;
    QTest::newRow("error") << MsgType::Error << Buttons(Button::OK) << u"OK"_s << u"Erro"_s << QMessageBox::Critical
                           << QStringList{u"OK"_s} << u"OK"_s << ModalResult::OK;
    QTest::newRow("information") << MsgType::Information << Buttons(Button::OK) << u"OK"_s << u"Informação"_s
                                 << QMessageBox::Information << QStringList{u"OK"_s} << u"OK"_s << ModalResult::OK;
    QTest::newRow("confirmation yes") << MsgType::Confirmation << (Button::Yes | Button::No) << u"Yes"_s
                                      << u"Confirmação"_s << QMessageBox::Question << QStringList{u"No"_s, u"Yes"_s}
                                      << u"Yes"_s << ModalResult::Yes;
    QTest::newRow("confirmation no") << MsgType::Confirmation << (Button::Yes | Button::No) << u"No"_s
                                     << u"Confirmação"_s << QMessageBox::Question << QStringList{u"No"_s, u"Yes"_s}
                                     << u"Yes"_s << ModalResult::No;
    QTest::newRow("yes no cancel") << MsgType::Confirmation << (Button::Yes | Button::No | Button::Cancel)
                                   << u"Cancel"_s << u"Confirmação"_s << QMessageBox::Question
                                   << QStringList{u"Cancel"_s, u"No"_s, u"Yes"_s} << u"Yes"_s << ModalResult::Cancel;
    QTest::newRow("ok cancel") << MsgType::Warning << (Button::OK | Button::Cancel) << u"OK"_s << u"Aviso"_s
                               << QMessageBox::Warning << QStringList{u"Cancel"_s, u"OK"_s} << u"OK"_s
                               << ModalResult::OK;
    QTest::newRow("abort retry ignore") << MsgType::Error << (Button::Abort | Button::Retry | Button::Ignore)
                                        << u"Ignore"_s << u"Erro"_s << QMessageBox::Critical
                                        << QStringList{u"Abort"_s, u"Ignore"_s, u"Retry"_s} << u"Retry"_s
                                        << ModalResult::Ignore;
    QTest::newRow("no buttons means OK") << MsgType::Information << Buttons() << u"OK"_s << u"Informação"_s
                                         << QMessageBox::Information << QStringList{u"OK"_s} << u"OK"_s
                                         << ModalResult::OK;
}

void DialogsTest::messageDlg()
{
    QFETCH(MsgType, type);
    QFETCH(Buttons, buttons);
    QFETCH(QString, click);
    QFETCH(QString, title);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QStringList, shown);
    QFETCH(QString, defaultButton);
    QFETCH(ModalResult, result);

    ModalDriver driver;
    driver.armClick(click);
    QCOMPARE(app::messageDlg(u"Confirma a impressão?"_s, type, buttons), result);
    QVERIFY(driver.ran());
    QVERIFY(!driver.leftOpen());
    const ModalDriver::BoxSnapshot &box = driver.box();
    QCOMPARE(box.objectName, QLatin1String(app::messageDlgName));
    QCOMPARE(box.text, u"Confirma a impressão?"_s);
    QCOMPARE(box.title, title);
    QCOMPARE(box.icon, icon);
    QCOMPARE(box.buttons, shown);
    QCOMPARE(box.defaultButton, defaultButton);
}

void DialogsTest::buttonCaptionsArePortuguese()
{
    const QMap<QString, QString> expected{
        {u"OK"_s, u"OK"_s},          {u"Cancel"_s, u"Cancelar"_s}, {u"Yes"_s, u"&Sim"_s},       {u"No"_s, u"&Não"_s},
        {u"Abort"_s, u"&Abortar"_s}, {u"Retry"_s, u"&Repetir"_s},  {u"Ignore"_s, u"&Ignorar"_s}};
    QMap<QString, QString> captions;
    ModalDriver driver;
    driver.arm([&](QWidget *modal) {
        for (auto *button : modal->findChildren<QAbstractButton *>())
            captions.insert(button->objectName(), button->text());
        ModalDriver::click(modal, u"OK"_s);
    });
    app::messageDlg(u"?"_s, MsgType::Confirmation,
                    Button::OK | Button::Cancel | Button::Yes | Button::No | Button::Abort | Button::Retry
                        | Button::Ignore);
    QCOMPARE(captions, expected);
}

void DialogsTest::escape_data()
{
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<ModalResult>("result");
    QTest::newRow("ok only") << Buttons(Button::OK) << ModalResult::OK;
    QTest::newRow("yes no") << (Button::Yes | Button::No) << ModalResult::No;
    QTest::newRow("yes no cancel") << (Button::Yes | Button::No | Button::Cancel) << ModalResult::Cancel;
    QTest::newRow("ok cancel") << (Button::OK | Button::Cancel) << ModalResult::Cancel;
}

void DialogsTest::escape()
{
    QFETCH(Buttons, buttons);
    QFETCH(ModalResult, result);
    ModalDriver driver;
    driver.arm([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    QCOMPARE(app::messageDlg(u"?"_s, MsgType::Confirmation, buttons), result);
    QVERIFY(driver.ran());
    QVERIFY(!driver.leftOpen());
}

void DialogsTest::messageBoxCarriesItsCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<MsgType>("type");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::newRow("done") << u".:: Processo Concluído ::."_s << MsgType::Information << QMessageBox::Information;
    QTest::newRow("warning") << u".:: Advertência ::."_s << MsgType::Warning << QMessageBox::Warning;
}

void DialogsTest::messageBoxCarriesItsCaption()
{
    QFETCH(QString, caption);
    QFETCH(MsgType, type);
    QFETCH(QMessageBox::Icon, icon);
    ModalDriver driver;
    driver.armClick(u"OK"_s);
    QCOMPARE(app::messageBox(u"Arquivo gerado."_s, caption, type), ModalResult::OK);
    QCOMPARE(driver.box().objectName, QLatin1String(app::messageBoxName));
    QCOMPARE(driver.box().title, caption);
    QCOMPARE(driver.box().icon, icon);
    QCOMPARE(driver.box().text, u"Arquivo gerado."_s);
}

void DialogsTest::showModal_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<ModalResult>("result");
    QTest::newRow("accept") << u"accept"_s << ModalResult::OK;
    QTest::newRow("reject") << u"reject"_s << ModalResult::Cancel;
    QTest::newRow("escape key") << u"escape"_s << ModalResult::Cancel;
    for (const ModalResult r : {ModalResult::OK, ModalResult::Cancel, ModalResult::Abort, ModalResult::Retry,
                                ModalResult::Ignore, ModalResult::Yes, ModalResult::No}) {
        const QByteArray name = "endModal " + QByteArray::number(static_cast<int>(r));
        QTest::newRow(name.constData()) << QString::number(static_cast<int>(r)) << r;
    }
}

void DialogsTest::showModal()
{
    QFETCH(QString, ending);
    QFETCH(ModalResult, result);
    QDialog dialog;
    ModalDriver driver;
    driver.arm([&](QWidget *modal) {
        auto *shown = qobject_cast<QDialog *>(modal);
        QVERIFY(shown == &dialog);
        if (ending == u"accept")
            shown->accept();
        else if (ending == u"reject")
            shown->reject();
        else if (ending == u"escape")
            QTest::keyClick(shown, Qt::Key_Escape);
        else
            app::endModal(*shown, static_cast<ModalResult>(ending.toInt()));
    });
    QCOMPARE(app::showModal(dialog), result);
    QVERIFY(driver.ran());
    QVERIFY(!driver.leftOpen());
}

void DialogsTest::endModalWithNoneKeepsTheDialogOpen()
{
    QDialog dialog;
    bool openAfterNone = false;
    ModalDriver driver;
    driver.arm([&](QWidget *) {
        app::endModal(dialog, ModalResult::None);
        openAfterNone = dialog.isVisible();
        app::endModal(dialog, ModalResult::Retry);
    });
    QCOMPARE(app::showModal(dialog), ModalResult::Retry);
    QVERIFY(openAfterNone);
}

QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
