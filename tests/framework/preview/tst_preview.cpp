// The preview window driven offscreen with keys and clicks over a three-page report.
#include "framework/NumEdit.h"
#include "framework/Preview.h"
#include "framework/PrintForm5.h"
#include "platform/report/Cursor.h"
#include "platform/report/Report.h"
#include "platform/report/Viewer.h"
#include "support/ModalDriver.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace report;
using framework::TF_Preview;

namespace {

// Two 120 mm rows a page: five rows make three pages.
Design threePages()
{
    Design d;
    d.detail = {"Detail", 120, false, {dataField("n", "N", 0, 0, 50, 5, arial(10))}};
    return d;
}

// Swallows the focus a control would get: a window the desktop never activates.
class FocusRefused : public QObject
{
protected:
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::FocusIn; }
};

} // namespace

class TestPreview : public QObject
{
    Q_OBJECT
    std::unique_ptr<TableCursor> m_rows;
    std::unique_ptr<Report> m_report;
    std::unique_ptr<TF_Preview> m_preview;
    int m_layouts = 0;

    QScrollBar *vbar() { return m_preview->ppViewer1->scrollBox()->verticalScrollBar(); }

private Q_SLOTS:
    void init()
    {
        m_rows = std::make_unique<TableCursor>(
            QStringList{"N"}, std::vector<std::vector<QVariant>>{{1}, {2}, {3}, {4}, {5}});
        m_report = std::make_unique<Report>(threePages());
        m_report->setCursor(m_rows.get());
        m_layouts = 0;
        m_report->setBeforePrint([this](Report &) { ++m_layouts; });
        m_preview = framework::makeForm<TF_Preview>();
        m_preview->ppViewer1->setReport(m_report.get());
        m_preview->resize(900, 600);
        m_preview->show();
        m_preview->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_preview.get()));
    }
    void cleanup() { m_preview.reset(); }

    void opensOnFirstPageAtPageWidth()
    {
        QCOMPARE(QApplication::focusWidget(), m_preview->NumEdit1);
        QCOMPARE(m_layouts, 1);
        QCOMPARE(m_preview->ppViewer1->absolutePageNo(), 1);
        QCOMPARE(m_preview->NumEdit1->value(), 1.0);
        QCOMPARE(m_preview->L_Status->text(), QString("Página 1 de 3"));
        QCOMPARE(m_preview->AdrockComboBox1->currentIndex(), 0);
        QCOMPARE(m_preview->ppViewer1->zoomSetting(), Viewer::ZoomSetting::PageWidth);
        QCOMPARE(m_preview->AdrockComboBox1->count(), 9);
    }

    // Focus-stealing prevention or a busy display may leave the window inactive, its page field
    // without the focus: the report is laid out all the same, once.
    void laidOutThoughNeverFocused()
    {
        m_preview.reset();
        m_layouts = 0;
        auto preview = framework::makeForm<TF_Preview>();
        FocusRefused refused;
        preview->NumEdit1->installEventFilter(&refused);
        preview->ppViewer1->setReport(m_report.get());
        preview->resize(900, 600);
        preview->show();
        QTRY_COMPARE(preview->L_Status->text(), QString("Página 1 de 3"));
        preview->NumEdit1->removeEventFilter(&refused);
        preview->AdrockComboBox1->setFocus();
        preview->NumEdit1->setFocus(); // the focus that comes late lays nothing out again
        QTRY_COMPARE(QApplication::focusWidget(), preview->NumEdit1);
        QCOMPARE(m_layouts, 1);
    }

    void typedPageWithEnterOrLeaving_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::newRow("Enter: the focus stays") << true;
        QTest::newRow("focus moves away") << false;
    }
    void typedPageWithEnterOrLeaving()
    {
        QFETCH(bool, enter);
        m_preview->NumEdit1->selectAll();
        QTest::keyClicks(m_preview->NumEdit1, "3");
        if (enter)
            QTest::keyClick(m_preview->NumEdit1, Qt::Key_Return);
        else
            m_preview->AdrockComboBox1->setFocus();
        QCOMPARE(m_preview->ppViewer1->absolutePageNo(), 3);
        QCOMPARE(m_preview->L_Status->text(), QString("Página 3 de 3"));
        QCOMPARE(QApplication::focusWidget() == m_preview->NumEdit1, enter);
        QCOMPARE(m_layouts, 1);
    }

    void navigationButtons()
    {
        QTest::mouseClick(m_preview->SpeedButton6, Qt::LeftButton);
        QCOMPARE(m_preview->NumEdit1->value(), 3.0);
        QTest::mouseClick(m_preview->SpeedButton4, Qt::LeftButton);
        QCOMPARE(m_preview->ppViewer1->absolutePageNo(), 2);
        QTest::mouseClick(m_preview->SpeedButton3, Qt::LeftButton);
        QCOMPARE(m_preview->ppViewer1->absolutePageNo(), 1);
        QTest::mouseClick(m_preview->SpeedButton5, Qt::LeftButton);
        QCOMPARE(m_preview->ppViewer1->absolutePageNo(), 2);
    }

    // Keys in the page field: start on page 2 at the given scroll place ("top", "mid", "bottom").
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("to");
        const int none = Qt::NoModifier, ctrl = Qt::ControlModifier;
        QTest::newRow("PageDown at the bottom: top of the next")
            << int(Qt::Key_PageDown) << none << "bottom" << 3 << "top";
        QTest::newRow("PageDown above the bottom scrolls")
            << int(Qt::Key_PageDown) << none << "top" << 2 << "ten steps";
        QTest::newRow("PageUp at the top: bottom of the previous")
            << int(Qt::Key_PageUp) << none << "top" << 1 << "bottom";
        QTest::newRow("Ctrl+Home: first page") << int(Qt::Key_Home) << ctrl << "mid" << 1 << "mid";
        QTest::newRow("Ctrl+End: last page") << int(Qt::Key_End) << ctrl << "mid" << 3 << "mid";
        QTest::newRow("Home alone: top of the page") << int(Qt::Key_Home) << none << "mid" << 2 << "top";
        QTest::newRow("End alone: bottom of the page") << int(Qt::Key_End) << none << "mid" << 2 << "bottom";
        QTest::newRow("Ctrl+Shift+End only scrolls")
            << int(Qt::Key_End) << int(Qt::ControlModifier | Qt::ShiftModifier) << "mid" << 2 << "bottom";
        QTest::newRow("Down: one step") << int(Qt::Key_Down) << none << "top" << 2 << "one step";
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, from);
        QFETCH(int, page);
        QFETCH(QString, to);
        m_preview->ppViewer1->gotoPage(2);
        QScrollBar *v = vbar();
        QVERIFY(v->maximum() > 20 * v->singleStep()); // at page width the page is taller than the window
        const int mid = v->maximum() / 2;
        v->setValue(from == "top" ? 0 : from == "bottom" ? v->maximum() : mid);
        QTest::keyClick(m_preview->NumEdit1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(m_preview->ppViewer1->absolutePageNo(), page);
        const int expected = to == "top" ? 0
            : to == "bottom"             ? v->maximum()
            : to == "ten steps"          ? 10 * v->singleStep()
            : to == "one step"           ? v->singleStep()
                                         : mid;
        QCOMPARE(v->value(), expected);
    }

    // The key still reaches the field: Left moves the caret too.
    void keysReachTheField()
    {
        m_preview->NumEdit1->setText("12");
        m_preview->NumEdit1->setCursorPosition(2);
        QTest::keyClick(m_preview->NumEdit1, Qt::Key_Left);
        QCOMPARE(m_preview->NumEdit1->cursorPosition(), 1);
    }

    void zoomChoices()
    {
        QComboBox *zoom = m_preview->AdrockComboBox1;
        zoom->setFocus();
        const auto choose = [&](const QString &text) {
            zoom->setCurrentText(text);
            Q_EMIT zoom->activated(zoom->currentIndex());
        };
        choose("Tamanho Normal");
        const double normal = m_preview->ppViewer1->zoom();
        choose("50%");
        QCOMPARE(m_preview->ppViewer1->zoom(), 50.0);
        choose("100%");
        QCOMPARE(m_preview->ppViewer1->zoom(), normal);
        QCOMPARE(normal, 100.0);
        choose("Página Inteira");
        QCOMPARE(m_preview->ppViewer1->zoomSetting(), Viewer::ZoomSetting::WholePage);
        QVERIFY(m_preview->ppViewer1->zoom() < 100);
        QCOMPARE(QApplication::focusWidget(), m_preview->NumEdit1);
        QCOMPARE(m_layouts, 1);
    }

    void shortcuts()
    {
        QTest::keyClick(m_preview.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), m_preview->AdrockComboBox1);
        QTest::keyClick(m_preview->AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), m_preview->NumEdit1);
        QCOMPARE(m_preview->findChild<QAction *>("Imprime1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        QTest::keyClick(m_preview->NumEdit1, Qt::Key_Escape);
        QVERIFY(!m_preview->isVisible());
    }

    // Preview of the report window base: a maximised modal window shown while the call lasts.
    void previewOfTheReportWindow()
    {
        m_preview.reset();
        auto form = framework::makeForm<framework::TF_Print_Form5>();
        ModalDriver driver;
        QString status;
        bool maximised = false;
        driver.arm([&](QWidget *modal) {
            auto *preview = qobject_cast<TF_Preview *>(modal);
            if (!preview)
                return;
            maximised = preview->isMaximized();
            status = preview->L_Status->text();
            QCOMPARE(framework::F_Preview().data(), preview);
            QTest::keyClick(preview->NumEdit1, Qt::Key_Escape);
        });
        form->Preview(form.get(), m_report.get());
        QVERIFY(driver.ran());
        QVERIFY(maximised);
        QCOMPARE(status, QString("Página 1 de 3"));
        QVERIFY(framework::F_Preview().isNull()); // released
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
