// The base windows as the user sees them: frame, toolbar band, buttons; and their creation and
// show handlers.
#include "FormsSupport.h"

#include "framework/GlobalForm5.h"
#include "framework/SpeedButton.h"
#include "framework/ToolBarBand.h"

#include <algorithm>

using namespace framework;

namespace {

std::unique_ptr<Form> makeWindow(const QString &kind)
{
    if (kind == "global")
        return makeForm<TF_Global_Form5>();
    if (kind == "single")
        return makeForm<TF_Single_Form5>();
    if (kind == "print")
        return makeForm<TF_Print_Form5>();
    return makeForm<TF_Consult_Form5>();
}

// The tool bar's controls the user sees, left to right, as "name width".
QStringList shownControls(QWidget &window)
{
    auto *toolBar = window.findChild<QWidget *>("ToolBar1");
    QList<QWidget *> controls;
    for (auto *child : toolBar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->isVisibleTo(&window))
            controls << child;
    std::sort(controls.begin(), controls.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    QStringList shown;
    int nextX = 0;
    for (QWidget *control : controls) {
        // Side by side from the left edge: hidden controls leave no gap.
        if (control->x() != nextX || control->y() != 0 || control->height() != 26)
            shown << QString("%1 misplaced at %2,%3 height %4")
                         .arg(control->objectName())
                         .arg(control->x())
                         .arg(control->y())
                         .arg(control->height());
        shown << QString("%1 %2").arg(control->objectName()).arg(control->width());
        nextX = control->x() + control->width();
    }
    return shown;
}

} // namespace

class TestForm5Windows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void frame_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("sizeable");
        QTest::addColumn<bool>("minimise");
        QTest::addColumn<bool>("maximise");
        QTest::newRow("layout-only base") << "global" << "F_Global_Form5" << "<Inserir um Título>" << QSize(398, 210) << false << false << false;
        QTest::newRow("plain window") << "single" << "F_Single_Form5" << "<Inserir um Título>" << QSize(398, 210) << true << true << false;
        QTest::newRow("report window") << "print" << "F_Print_Form5" << "Relatorio" << QSize(481, 199) << false << false << false;
        QTest::newRow("consultation") << "consult" << "F_Consult_Form5" << "F_Consult_Form5" << QSize(398, 210) << true << true << true;
    }
    void frame()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QSize, size);
        QFETCH(bool, sizeable);
        QFETCH(bool, minimise);
        QFETCH(bool, maximise);
        auto window = makeWindow(kind);
        QVERIFY(showActive(*window));
        QCOMPARE(window->objectName(), name);
        QCOMPARE(window->windowTitle(), caption);
        QCOMPARE(window->size(), size);
        QCOMPARE(window->minimumSize() != window->maximumSize(), sizeable);
        QCOMPARE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint), minimise);
        QCOMPARE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint), maximise);
        // Centred on the screen.
        const QPoint screenCentre = window->screen()->availableGeometry().center();
        QVERIFY2((window->frameGeometry().center() - screenCentre).manhattanLength() <= 2,
                 qPrintable(QString("window centre %1,%2").arg(window->frameGeometry().center().x()).arg(window->frameGeometry().center().y())));
    }

    void band_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("width");
        QTest::newRow("layout-only base") << "global" << 398;
        QTest::newRow("plain window, widened") << "single" << 640;
        QTest::newRow("report window") << "print" << 481;
        QTest::newRow("consultation, widened") << "consult" << 700;
    }
    void band()
    {
        QFETCH(QString, kind);
        QFETCH(int, width);
        auto window = makeWindow(kind);
        QVERIFY(showActive(*window));
        window->resize(width, window->height());
        QTRY_COMPARE(window->width(), width);
        const auto geometryOf = [&](const char *name) { return window->findChild<QWidget *>(name)->geometry(); };
        QCOMPARE(geometryOf("Panel_ToolBar"), QRect(0, 0, width, 37));
        QCOMPARE(geometryOf("Panel_TopToolBar"), QRect(0, 0, width, 5));
        QCOMPARE(geometryOf("ToolBar1"), QRect(0, 5, width, 30));
        QCOMPARE(geometryOf("Bevel_Panel"), QRect(0, 34, width, 3));
        const QImage picture = window->findChild<QWidget *>("Panel_ToolBar")->grab().toImage();
        QCOMPARE(picture.pixelColor(width - 2, 2), QColor(Qt::white));  // spacer
        QCOMPARE(picture.pixelColor(width - 2, 20), QColor(Qt::white)); // tool bar right of the buttons
        QStringList edge; // the band's lower edge: a line across its last rows
        for (int y = 34; y < 37; ++y)
            edge << picture.pixelColor(width / 2, y).name();
        QVERIFY2(edge.count("#ffffff") < 3, qPrintable(edge.join(' ')));
    }

    void toolBar_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("layout-only base") << "global" << QStringList{"Panel_Separator_1 1"};
        QTest::newRow("plain window") << "single" << QStringList{"Panel_Separator_1 1", "B_Sair 65"};
        QTest::newRow("report window, export and send hidden")
            << "print" << QStringList{"B_Visualiza 65", "B_Imprime 65", "B_Sair 65", "ToolButton1 8"};
        QTest::newRow("consultation, chart hidden")
            << "consult"
            << QStringList{"Panel_Separator_1 1", "B_Sair 65", "ToolButton1 8", "B_Localiza 65", "b_detalhe 65", "b_imprime 65"};
    }
    void toolBar()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, shown);
        auto window = makeWindow(kind);
        QVERIFY(showActive(*window));
        QCOMPARE(shownControls(*window), shown);
    }

    void buttons_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("visible");
        QTest::newRow("plain: exit") << "single" << "B_Sair" << "&Sair" << "Fechar a tela" << true;
        QTest::newRow("report: preview") << "print" << "B_Visualiza" << "&Visualiza" << "Exibir o relatório em vídeo" << true;
        QTest::newRow("report: print") << "print" << "B_Imprime" << "&Imprime" << "Imprimir o relatório" << true;
        QTest::newRow("report: export") << "print" << "B_Exportar" << "E&xportar" << "Exportar" << false;
        QTest::newRow("report: send") << "print" << "B_Envia" << "&Envia" << "Enviar E-mail" << false;
        QTest::newRow("report: exit") << "print" << "B_Sair" << "&Sair" << "Fechar a janela" << true;
        QTest::newRow("consultation: exit") << "consult" << "B_Sair" << "&Sair" << "Fechar a janela" << true;
        QTest::newRow("consultation: locate") << "consult" << "B_Localiza" << "&Localizar" << "Localiza um registro" << true;
        QTest::newRow("consultation: details") << "consult" << "b_detalhe" << "&Detalhes" << "Exibir detalhes do item selecionado" << true;
        QTest::newRow("consultation: print") << "consult" << "b_imprime" << "&Imprime" << "Imprimir os dados da consulta" << true;
        QTest::newRow("consultation: chart") << "consult" << "b_grafico" << "&Gráfico" << "Exibir o gráfico da consulta" << false;
    }
    void buttons()
    {
        QFETCH(QString, kind);
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(bool, visible);
        auto window = makeWindow(kind);
        QVERIFY(showActive(*window));
        auto *speedButton = window->findChild<TSpeedButton *>(button);
        QVERIFY(speedButton);
        QCOMPARE(speedButton->text(), caption);
        QCOMPARE(speedButton->toolTip(), hint);
        QCOMPARE(speedButton->isVisible(), visible);
        QCOMPARE(speedButton->size(), QSize(65, 26));
        QVERIFY(speedButton->autoRaise()); // flat
        QCOMPARE(speedButton->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QVERIFY(!speedButton->icon().isNull());
        QVERIFY(speedButton->font().bold());
        QCOMPARE(speedButton->palette().color(QPalette::ButtonText), QColor(0, 0, 0x80));
        // A click leaves the focus where it was, so the guard decides when the input commits.
        QCOMPARE(speedButton->focusPolicy(), Qt::NoFocus);
    }

    // The creation completes once the descendant's constructor has run: its handlers are the ones
    // the create handler sees, and what was waiting has been handled before the window goes on.
    void createAndShowHandlers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("throughFactory");
        QTest::newRow("plain window, made by the factory") << "single" << true;
        QTest::newRow("plain window, shown without it") << "single" << false;
        QTest::newRow("report window, made by the factory") << "print" << true;
        QTest::newRow("report window, shown without it") << "print" << false;
    }
    void createAndShowHandlers()
    {
        QFETCH(QString, kind);
        QFETCH(bool, throughFactory);
        QStringList calls;
        QObject waiting;
        bool waitingHandled = false;
        QTimer::singleShot(0, &waiting, [&] { waitingHandled = true; });

        struct PlainWindow : TF_Single_Form5
        {
            QStringList *calls;
            explicit PlainWindow(QStringList *log) : calls(log) {}
            void FormCreate(QObject *sender) override { TF_Single_Form5::FormCreate(sender); *calls << "create"; }
            void FormShow(QObject *sender) override { TF_Single_Form5::FormShow(sender); *calls << "show"; }
        };
        struct ReportBase : TF_Print_Form5
        {
            QStringList *calls;
            explicit ReportBase(QStringList *log) : calls(log) {}
            void FormCreate(QObject *sender) override { TF_Print_Form5::FormCreate(sender); *calls << "create"; }
            void FormShow(QObject *sender) override { TF_Print_Form5::FormShow(sender); *calls << "show"; }
        };
        std::unique_ptr<Form> window;
        if (kind == "single")
            window = throughFactory ? makeForm<PlainWindow>(&calls) : std::make_unique<PlainWindow>(&calls);
        else
            window = throughFactory ? makeForm<ReportBase>(&calls) : std::make_unique<ReportBase>(&calls);
        QCOMPARE(waitingHandled, throughFactory);
        QVERIFY(showActive(*window));
        window->hide();
        window->show();
        QCOMPARE(calls, QStringList({"create", "show", "show"}));
        QVERIFY(waitingHandled);
    }

    void createdByTheApplicationIsOwnedByIt()
    {
        QPointer<TF_Single_Form5> window = createForm<TF_Single_Form5>();
        QVERIFY(app::Application::instance().owns(window));
        QVERIFY(window->creationCompleted());
        app::Application::instance().release(window);
        QVERIFY(window.isNull());
    }
};

QTEST_MAIN(TestForm5Windows)
#include "tst_form5_windows.moc"
