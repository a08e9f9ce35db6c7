// TF_Preview's menu, event handlers and keyboard navigation.
#include "NumEdit.h"
#include "Preview.h"
#include "SpeedButton.h"
#include "WorkProgress.h"

#include "platform/app/Guard.h"
#include "platform/app/ModalResult.h"
#include "platform/report/Viewer.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>

namespace framework {

namespace {

struct ZoomItem
{
    const char *text;
    report::Viewer::ZoomSetting setting;
    int percent;
};

// The zoom list's items in order, with what each applies.
constexpr ZoomItem zoomItems[] = {{"Largura da Página", report::Viewer::ZoomSetting::PageWidth, 0},
    {"Página Inteira", report::Viewer::ZoomSetting::WholePage, 0},
    {"Tamanho Normal", report::Viewer::ZoomSetting::Percentage, 100},
    {"10%", report::Viewer::ZoomSetting::Percentage, 10}, {"25%", report::Viewer::ZoomSetting::Percentage, 25},
    {"50%", report::Viewer::ZoomSetting::Percentage, 50}, {"75%", report::Viewer::ZoomSetting::Percentage, 75},
    {"100%", report::Viewer::ZoomSetting::Percentage, 100}, {"150%", report::Viewer::ZoomSetting::Percentage, 150}};

} // namespace

void TF_Preview::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    app::on(this, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { PopupMenu1->popup(mapToGlobal(pos)); });
    const auto item
        = [this](const QString &name, const QString &caption, const QKeySequence &key, std::function<void()> effect) {
              auto *action = new QAction(caption, this);
              action->setObjectName(name);
              action->setShortcut(key);
              action->setShortcutContext(Qt::WindowShortcut);
              addAction(action); // the shortcuts work wherever the focus is in the window
              PopupMenu1->addAction(action);
              app::on(action, &QAction::triggered, this, [effect] { effect(); });
          };
    const auto separator = [this](const QString &name) { PopupMenu1->addSeparator()->setObjectName(name); };
    item(QStringLiteral("Imprime1"), QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P),
        [this] { B_Imprime->click(); });
    separator(QStringLiteral("N1"));
    item(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G),
        [this] { NumEdit1->setFocus(Qt::ShortcutFocusReason); });
    item(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z),
        [this] { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); });
    separator(QStringLiteral("N3"));
    item(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape), [this] { B_Sair->click(); });
}

void TF_Preview::bindHandlers()
{
    B_Sair->setOnClick([this](QObject *sender) { B_SairClick(sender); });
    B_Imprime->setOnClick([this](QObject *sender) { B_ImprimeClick(sender); });
    SpeedButton3->setOnClick([this](QObject *) { ppViewer1->firstPage(); });
    SpeedButton4->setOnClick([this](QObject *) { ppViewer1->priorPage(); });
    SpeedButton5->setOnClick([this](QObject *) { ppViewer1->nextPage(); });
    SpeedButton6->setOnClick([this](QObject *) { ppViewer1->lastPage(); });
    app::on(NumEdit1, &TNumEdit::Enter, this, [this](TNumEdit *sender) { NumEdit1Enter(sender); });
    app::on(NumEdit1, &TNumEdit::Exit, this, [this](TNumEdit *sender) { NumEdit1Exit(sender); });
    app::on(AdrockComboBox1, &QComboBox::activated, this, [this] { AdrockComboBox1Change(AdrockComboBox1); });
    app::on(ppViewer1, &report::Viewer::pageChanged, this, [this] { ppViewer1PageChange(ppViewer1); });
    app::on(ppViewer1, &report::Viewer::statusChanged, this, [this] { ppViewer1StatusChange(ppViewer1); });
    NumEdit1->installEventFilter(this);
}

void TF_Preview::Execute(report::Report *Report)
{
    ppViewer1->setReport(Report);
    setWindowState(windowState() | Qt::WindowMaximized);
    app::showModal(*this);
}

void TF_Preview::onShow()
{
    FormShow(this);
    // The page field's focus starts the report, but a window the desktop does not activate never
    // gives it one: the report comes once the window shows, whichever is first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible())
                app::guard([this] { NumEdit1Enter(NumEdit1); });
        },
        Qt::QueuedConnection);
}

void TF_Preview::FormShow(QObject *)
{
    m_executed = false;
    const QSignalBlocker quiet(AdrockComboBox1);
    AdrockComboBox1->setCurrentIndex(0);
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::NumEdit1Enter(QObject *)
{
    if (m_executed || !ppViewer1->report())
        return;
    m_executed = true;
    try {
        runWatched(this, [this] { ppViewer1->report()->print(); });
    } catch (const app::Abort &) {
        // Stopped by the user while being laid out: no preview of part of the report. Closed once
        // its modal loop runs, which may not have started yet.
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
        throw;
    }
}

void TF_Preview::NumEdit1Exit(QObject *)
{
    const int page = QString::number(qint64(NumEdit1->value())).toInt();
    ppViewer1->gotoPage(page);
}

void TF_Preview::NumEdit1KeyDown(QObject *, int Key, Qt::KeyboardModifiers Shift)
{
    QScrollBar *v = ppViewer1->scrollBox()->verticalScrollBar();
    QScrollBar *h = ppViewer1->scrollBox()->horizontalScrollBar();
    const int bottom = v->maximum(); // the range less the client height, as Qt keeps it
    const bool ctrlOnly = (Shift & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit(NumEdit1);
        break;
    case Qt::Key_PageUp:
        if (v->value() == 0) {
            ppViewer1->priorPage();
            v->setValue(v->maximum());
        } else {
            v->setValue(v->value() - 10 * v->singleStep());
        }
        break;
    case Qt::Key_PageDown:
        if (v->value() == bottom) {
            ppViewer1->nextPage();
            v->setValue(0);
        } else {
            v->setValue(v->value() + 10 * v->singleStep());
        }
        break;
    case Qt::Key_Home:
        ctrlOnly ? ppViewer1->firstPage() : v->setValue(0);
        break;
    case Qt::Key_End:
        ctrlOnly ? ppViewer1->lastPage() : v->setValue(bottom);
        break;
    case Qt::Key_Up:
        v->setValue(v->value() - v->singleStep());
        break;
    case Qt::Key_Down:
        v->setValue(v->value() + v->singleStep());
        break;
    case Qt::Key_Left:
        h->setValue(h->value() - h->singleStep());
        break;
    case Qt::Key_Right:
        h->setValue(h->value() + h->singleStep());
        break;
    default:
        break;
    }
}

bool TF_Preview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == NumEdit1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        app::guard([&] { NumEdit1KeyDown(NumEdit1, key->key(), key->modifiers()); });
        return false; // the field still gets the key
    }
    return Form::eventFilter(watched, event);
}

void TF_Preview::AdrockComboBox1Change(QObject *)
{
    const QString text = AdrockComboBox1->currentText();
    for (const ZoomItem &z : zoomItems) {
        if (text != QString::fromUtf8(z.text))
            continue;
        if (z.setting == report::Viewer::ZoomSetting::Percentage)
            ppViewer1->setZoomPercentage(z.percent);
        else
            ppViewer1->setZoomSetting(z.setting);
        break;
    }
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::ppViewer1PageChange(QObject *)
{
    NumEdit1->setValue(ppViewer1->absolutePageNo());
}

void TF_Preview::ppViewer1StatusChange(QObject *)
{
    L_Status->setText(ppViewer1->status());
}

void TF_Preview::B_ImprimeClick(QObject *)
{
    ppViewer1->print();
}

void TF_Preview::B_SairClick(QObject *)
{
    close();
}

} // namespace framework
