// The report window base: the click guard around preview and print, the printer set-up, and the
// captions in the plug-in's languages.
#include "FormsSupport.h"
#include "support/ModalDriver.h"

#include "framework/SharedDispatcher.h"
#include "platform/db/DatabaseError.h"
#include "platform/lang/LangDispatcher.h"
#include "platform/lang/LangTranslator.h"

#include <QPrintDialog>

using namespace framework;

namespace {

// One report handler bound by the layout code to both buttons, as the R206 window does. What it
// does inside (`during`) is up to each test.
struct ReportHandler
{
    QStringList calls;  // sender of each call
    QStringList region; // lbRegiao as the handler found it
    std::function<void(ReportWindow &)> during;

    std::unique_ptr<ReportWindow> makeWindow()
    {
        return makeForm<ReportWindow>([this](ReportWindow &window) {
            const auto handler = [this, &window](QObject *sender) {
                calls << sender->objectName();
                region << window.lbRegiao->text();
                if (during)
                    during(window);
            };
            window.B_Visualiza->setOnClick(handler);
            window.B_Imprime->setOnClick(handler);
        });
    }
};

void clickWithMouse(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestPrintForm5 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void clickCommitsTheInputBeingLeftFirst_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("preview") << "B_Visualiza";
        QTest::newRow("print") << "B_Imprime";
    }
    void clickCommitsTheInputBeingLeftFirst()
    {
        QFETCH(QString, button);
        ReportHandler report;
        auto window = report.makeWindow();
        QVERIFY(showActive(*window));
        window->edCodigo->setFocus();
        QTest::keyClicks(window->edCodigo, "4711");
        clickWithMouse(window->findChild<QWidget *>(button));
        QCOMPARE(report.calls, QStringList{button}); // the clicked button is the sender
        QCOMPARE(report.region, QStringList{"Região 4711"});
        QVERIFY(window->focusWidget() == nullptr);
    }

    // While one guarded click is handled, another is refused without a word.
    void secondClickWhileHandlingIsRefused_data()
    {
        QTest::addColumn<QString>("second");
        QTest::newRow("the handler clicks again") << "same button";
        QTest::newRow("the handler clicks the other button") << "other button";
        QTest::newRow("a mouse click while the handler lets events through") << "mouse";
    }
    void secondClickWhileHandlingIsRefused()
    {
        QFETCH(QString, second);
        CapturedErrors errors;
        ReportHandler report;
        bool secondArrived = false;
        report.during = [&](ReportWindow &window) {
            if (report.calls.size() > 1)
                return;
            if (second == "same button") {
                window.B_Imprime->click();
                secondArrived = true;
            } else if (second == "other button") {
                window.B_Visualiza->click();
                secondArrived = true;
            } else {
                QTimer::singleShot(0, &window, [&] {
                    clickWithMouse(window.B_Imprime);
                    secondArrived = true;
                });
                QTRY_VERIFY(secondArrived); // a running print lets the events through
            }
        };
        auto window = report.makeWindow();
        QVERIFY(showActive(*window));
        clickWithMouse(window->B_Imprime);
        QVERIFY(secondArrived);
        QCOMPARE(report.calls, QStringList{"B_Imprime"});
        QCOMPARE(errors.messages(), QStringList());
        QVERIFY(QApplication::activeModalWidget() == nullptr);

        clickWithMouse(window->B_Visualiza); // accepted again once the first one ended
        QCOMPARE(report.calls, QStringList({"B_Imprime", "B_Visualiza"}));
    }

    void failedHandlerLetsTheNextClickThrough()
    {
        CapturedErrors errors;
        ReportHandler report;
        report.during = [&](ReportWindow &) {
            if (report.calls.size() == 1)
                throw db::DatabaseError("ORA-00942: table or view does not exist");
        };
        auto window = report.makeWindow();
        QVERIFY(showActive(*window));
        clickWithMouse(window->B_Visualiza);
        QCOMPARE(errors.messages(), QStringList{"ORA-00942: table or view does not exist"});
        clickWithMouse(window->B_Visualiza);
        QCOMPARE(report.calls, QStringList({"B_Visualiza", "B_Visualiza"}));
        QCOMPARE(errors.messages().size(), 1);
    }

    // The base binds the buttons to its own handlers, which a descendant overrides.
    void descendantsHandlersRunThroughTheGuard()
    {
        struct R206Like : TF_Print_Form5
        {
            QStringList calls;
            void B_ImprimeClick(QObject *sender) override
            {
                TF_Print_Form5::B_ImprimeClick(sender);
                calls << sender->objectName();
                B_Imprime->click(); // refused: still handling this one
            }
        };
        auto window = makeForm<R206Like>();
        QVERIFY(showActive(*window));
        clickWithMouse(window->B_Imprime);
        clickWithMouse(window->B_Visualiza); // the base's own empty preview handler
        QCOMPARE(window->calls, QStringList{"B_Imprime"});
    }

    void handlerBoundAfterCreationReplacesTheGuard()
    {
        ReportHandler report;
        auto window = report.makeWindow();
        QStringList calls;
        window->B_Imprime->setOnClick([&](QObject *sender) {
            calls << sender->objectName();
            if (calls.size() == 1)
                window->B_Imprime->click();
        });
        QVERIFY(showActive(*window));
        window->edCodigo->setFocus();
        clickWithMouse(window->B_Imprime);
        QCOMPARE(calls, QStringList({"B_Imprime", "B_Imprime"}));
        QCOMPARE(QApplication::focusWidget(), window->edCodigo);
        QCOMPARE(report.calls, QStringList());
    }

    void printerSetupShowsThePrintDialogWithPageRange()
    {
        auto window = makeForm<TF_Print_Form5>();
        QVERIFY(showActive(*window));
        ModalDriver driver;
        QString shown;
        bool pageRange = false;
        driver.arm([&](QWidget *modal) {
            shown = modal->objectName();
            if (auto *dialog = qobject_cast<QPrintDialog *>(modal))
                pageRange = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
            qobject_cast<QDialog *>(modal)->reject();
        });
        QMetaObject::invokeMethod(window.get(), "B_ConfiguraClick", Q_ARG(QObject *, window.get()));
        QVERIFY(driver.ran());
        QCOMPARE(shown, QString("PrintDialog1"));
        QVERIFY(pageRange);
    }

    void captionsFollowTheSharedDispatcher_data()
    {
        QTest::addColumn<QList<int>>("before"); // languages chosen before the window is made
        QTest::addColumn<QList<int>>("after");  // and while it is open
        QTest::addColumn<QStringList>("texts"); // caption, then text and hint of each button
        const QStringList portuguese{"Relatorio", "&Visualiza", "Exibir o relatório em vídeo", "&Imprime",
                                     "Imprimir o relatório", "&Envia", "Enviar E-mail", "&Sair", "Fechar a janela"};
        const QStringList spanish{"Reporte", "&Ver", "Vea el informe en video", "&Imprime", "Imprimir el informe",
                                  "&Envia", "Enviar correo", "&Salir", "Cierre la ventana"};
        const QStringList english{"Report", "&View", "View the report on video", "&Print", "Print the report",
                                  "&Send", "Send E-mail", "E&xit", "Close the window"};
        QTest::newRow("Portuguese from the start") << QList<int>{} << QList<int>{} << portuguese;
        QTest::newRow("switched to Spanish") << QList<int>{} << QList<int>{2} << spanish;
        QTest::newRow("switched to English") << QList<int>{} << QList<int>{3} << english;
        QTest::newRow("Spanish, English, back to Portuguese") << QList<int>{} << QList<int>{2, 3, 1} << portuguese;
        QTest::newRow("made while English is active") << QList<int>{3} << QList<int>{} << english;
        QTest::newRow("made in English, back to Portuguese") << QList<int>{3} << QList<int>{1} << portuguese;
    }
    void captionsFollowTheSharedDispatcher()
    {
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, after);
        QFETCH(QStringList, texts);
        lang::LangDispatcher dispatcher;
        dispatcher.setLanguageNames({"Portuguese", "Spanish", "English"});
        setSharedLanguageDispatcher(&dispatcher);
        for (int language : before)
            dispatcher.setActiveLanguage(language);
        auto window = makeForm<TF_Print_Form5>();
        for (int language : after)
            dispatcher.setActiveLanguage(language);
        QStringList shown{window->windowTitle()};
        for (auto *button : {window->B_Visualiza, window->B_Imprime, window->B_Envia, window->B_Sair})
            shown << button->text() << button->toolTip();
        setSharedLanguageDispatcher(nullptr);
        QCOMPARE(shown, texts);
        QCOMPARE(window->B_Exportar->text(), QString("E&xportar"));
        QCOMPARE(window->siLang_F_Print_Form5->objectName(), QString("siLang_F_Print_Form5"));
    }
};

QTEST_MAIN(TestPrintForm5)
#include "tst_printform5.moc"
