// Long reports in the R206 window: the progress window over the main query and over the layout, its
// "Cancelar" stopping the work with nothing shown, printed or left open, the preview saying while
// pages are still being laid out, and the window printing again on the next click.
#include "framework/DBLookupComboBox.h"
#include "framework/NumEdit.h"
#include "framework/Preview.h"
#include "framework/SpeedButton.h"
#include "framework/WorkProgress.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/format/FormatSettings.h"
#include "platform/report/Report.h"
#include "platform/report/Viewer.h"
#include "reports/r206/RRelatorioEmbarqueRastreabilidade_v2.h"
#include "support/CapturedErrors.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using Window = r206::TF_RRelatorioEmbarqueRastreabilidade_v2;

namespace {

// A generated shipment big enough for a main query of many engine steps and a report of several pages.
constexpr int boxes = 6000;

QWidget *visibleTopLevel(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

framework::TF_Preview *shownPreview()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *preview = qobject_cast<framework::TF_Preview *>(w); preview && preview->isVisible())
            return preview;
    return nullptr;
}

// Plays the user while a report click runs: cancels the progress window once its text starts with
// `step` (and `when` holds), and closes a preview once it is laid out. Records what it saw.
class User : public QObject
{
public:
    QString cancelAt;           // step text to cancel at; empty: never cancel
    std::function<bool()> when; // a further condition for the cancel
    QString progressText;       // the progress window's text when it cancelled
    QString previewStatus;      // the preview's status line when it cancelled
    int previewPages = 0;       // pages of a preview it closed
    QString firstHeading;       // the first product heading of that preview
    bool printDialogShown = false;
    bool progressShown = false;

    User()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
    }
    void start() { m_timer.start(0); }
    void stop() { m_timer.stop(); }

private:
    void look()
    {
        if (auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
            printDialogShown = true;
            dialog->reject();
            return;
        }
        if (QWidget *progress = visibleTopLevel("F_Progresso")) {
            progressShown = true;
            const QString text = progress->findChild<QLabel *>("L_Progresso")->text();
            if (!cancelAt.isEmpty() && text.startsWith(cancelAt) && (!when || when())) {
                progressText = text;
                if (auto *preview = shownPreview())
                    previewStatus = preview->L_Status->text();
                progress->findChild<QPushButton *>("B_Cancelar")->click();
                cancelAt.clear();
            }
            return;
        }
        auto *preview = qobject_cast<framework::TF_Preview *>(QApplication::activeModalWidget());
        if (preview && preview->ppViewer1->pageCount() > 0 && !preview->ppViewer1->layingOut()) {
            previewPages = preview->ppViewer1->pageCount();
            for (const report::DrawItem &item : preview->ppViewer1->document().pages.front().items)
                if (item.name == QLatin1String("ppLabelProduto") && firstHeading.isEmpty())
                    firstHeading = item.lines.join(' ');
            preview->B_Sair->click();
        }
    }

    QTimer m_timer;
};

} // namespace

class TestR206Cancel : public QObject
{
    Q_OBJECT
    db::Database m_database;
    std::unique_ptr<Window> m_window;

    Window &w() { return *m_window; }
    db::Query *mainQuery() { return w().findChild<db::Query *>("Q_RelatorioEmbarque"); }

    // Clicks a report button with the user playing along; returns once the click is handled.
    void click(framework::TSpeedButton *button, User &user)
    {
        user.start();
        QTest::mouseClick(button, Qt::LeftButton);
        user.stop();
    }

    // Nothing of the stopped click is left: no progress window, no preview, no modal window, no
    // error; the main query closed.
    void nothingLeft(const CapturedErrors &errors)
    {
        QCOMPARE(errors.messages(), QStringList());
        QVERIFY(visibleTopLevel("F_Progresso") == nullptr);
        QVERIFY(w().findChildren<QDialog *>("F_Progresso").isEmpty());
        QVERIFY(w().findChildren<framework::TF_Preview *>().isEmpty());
        QVERIFY(shownPreview() == nullptr);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // The next click previews the whole report.
    void previewsAgain()
    {
        User user;
        click(w().B_Visualiza, user);
        QVERIFY(user.previewPages > 1);
        QCOMPARE(user.firstHeading.left(11), QString("Produto 1: "));
        QVERIFY(mainQuery()->active());
        QVERIFY(w().findChildren<framework::TF_Preview *>().isEmpty());
    }

private Q_SLOTS:
    void initTestCase()
    {
        erp::installDevelopmentDatabase();
        format::current() = format::FormatSettings{};
        m_database.setDatabaseName("Data_Base");
        erp::TestDatabaseOptions options;
        options.generatedBoxes = boxes;
        const erp::TestDatabaseLogin login = erp::openTestDatabase(m_database, options);
        QVERIFY(login.generated.has_value());
        m_window = framework::makeForm<Window>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        w().DBLookupComboBox1->setKeyValue(login.generated->company);
        QCOMPARE(w().empresaEscolhida().toLongLong(), qint64(login.generated->company));
        w().edRomaneio->setValue(double(login.generated->shipment));
        // Shown at once and the interface run at every question: the test need not wait.
        framework::WorkProgress::setShowAfter(std::chrono::milliseconds(0));
        framework::WorkProgress::setPumpInterval(std::chrono::milliseconds(0));
    }

    void cleanupTestCase()
    {
        framework::WorkProgress::setShowAfter(std::chrono::milliseconds(500));
        framework::WorkProgress::setPumpInterval(std::chrono::milliseconds(40));
        m_window.reset();
    }

    // "Cancelar" while the database runs the main query, from either button: the query stops, and
    // nothing is shown or printed.
    void cancelDuringTheQuery_data()
    {
        QTest::addColumn<bool>("print");
        QTest::newRow("preview") << false;
        QTest::newRow("print") << true;
    }
    void cancelDuringTheQuery()
    {
        QFETCH(bool, print);
        CapturedErrors errors;
        User user;
        user.cancelAt = "Consultando o banco de dados";
        click(print ? w().B_Imprime : w().B_Visualiza, user);
        QCOMPARE(user.progressText, QString("Consultando o banco de dados"));
        QVERIFY(!user.printDialogShown);
        QVERIFY(!mainQuery()->active());
        nothingLeft(errors);
        previewsAgain();
    }

    // "Cancelar" while the preview's pages are laid out: the preview said so with page 1 shown, and
    // closes; nothing else is left.
    void cancelDuringThePreviewLayout()
    {
        CapturedErrors errors;
        User user;
        user.cancelAt = "Paginando";
        user.when = [] {
            auto *preview = shownPreview();
            return preview && preview->L_Status->text().endsWith("+ (paginando...)");
        };
        click(w().B_Visualiza, user);
        QVERIFY2(user.progressText.startsWith("Paginando... página "), qPrintable(user.progressText));
        QVERIFY2(
            QRegularExpression("^Página 1 de \\d+\\+ \\(paginando\\.\\.\\.\\)$").match(user.previewStatus).hasMatch(),
            qPrintable(user.previewStatus));
        QCOMPARE(user.previewPages, 0);
        nothingLeft(errors);
        previewsAgain();
    }

    // "Cancelar" while a print is laid out: no print dialog, nothing printed.
    void cancelDuringThePrintLayout()
    {
        CapturedErrors errors;
        User user;
        user.cancelAt = "Paginando";
        click(w().B_Imprime, user);
        QVERIFY2(user.progressText.startsWith("Paginando"), qPrintable(user.progressText));
        QVERIFY(!user.printDialogShown);
        nothingLeft(errors);
        previewsAgain();
    }

    // Not cancelled, the progress window goes away by itself and the print dialog comes.
    void printGoesOnWhenNotCancelled()
    {
        CapturedErrors errors;
        User user;
        click(w().B_Imprime, user);
        QVERIFY(user.progressShown);
        QVERIFY(user.printDialogShown);
        nothingLeft(errors);
    }
};

QTEST_MAIN(TestR206Cancel)
#include "tst_r206_cancel.moc"
