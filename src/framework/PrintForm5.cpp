#include "PrintForm5.h"

#include "EnterRule.h"
#include "Preview.h"
#include "ToolBarBand.h"
#include "platform/app/Abort.h"
#include "platform/app/ModalResult.h"
#include "platform/sheet/Workbook.h"

#include <QPrintDialog>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace framework {

TF_Print_Form5::TF_Print_Form5(QWidget *parent) : Form(parent), m_printSetup(this, true)
{
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowTitle(QStringLiteral("Relatorio"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);
    setFixedSize(481, 199);
    setKeyPreview(true);
    PrintDialog1 = m_printSetup.dialog();
    XLS = new sheet::Workbook(this);
    XLS->setObjectName(QStringLiteral("XLS"));

    buildToolBar();
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(Panel_ToolBar);
    frame->addStretch();

    B_Visualiza->setOnClick([this](QObject *sender) { B_VisualizaClick(sender); });
    B_Imprime->setOnClick([this](QObject *sender) { B_ImprimeClick(sender); });
    B_Sair->setOnClick([this](QObject *sender) { B_SairClick(sender); });

    buildTranslator();
}

TF_Print_Form5::~TF_Print_Form5() = default;

void TF_Print_Form5::buildToolBar()
{
    Panel_ToolBar = new ToolBarBand(this);
    Panel_TopToolBar = Panel_ToolBar->topSpacer();
    ToolBar1 = Panel_ToolBar->toolBar();
    Bevel_Panel = Panel_ToolBar->bevel();
    B_Visualiza = Panel_ToolBar->addSpeedButton(QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
        QStringLiteral("Exibir o relatório em vídeo"), QStyle::SP_FileDialogContentsView);
    B_Imprime = Panel_ToolBar->addSpeedButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
        QStringLiteral("Imprimir o relatório"), QStyle::SP_FileIcon);
    B_Exportar = Panel_ToolBar->addSpeedButton(QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"),
        QStringLiteral("Exportar"), QStyle::SP_DialogSaveButton);
    B_Envia = Panel_ToolBar->addSpeedButton(
        QStringLiteral("B_Envia"), QStringLiteral("&Envia"), QStringLiteral("Enviar E-mail"), QStyle::SP_ArrowForward);
    B_Sair = Panel_ToolBar->addSpeedButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
        QStringLiteral("Fechar a janela"), QStyle::SP_DialogCloseButton);
    ToolButton1 = Panel_ToolBar->addDivider(QStringLiteral("ToolButton1"), 8);
    B_Exportar->hide();
    B_Envia->hide();
}

void TF_Print_Form5::onCreate()
{
    FormCreate(this);
}

void TF_Print_Form5::onShow()
{
    FormShow(this);
}

void TF_Print_Form5::onKeyPress(QChar &key)
{
    FormKeyPress(this, key);
}

void TF_Print_Form5::FormCreate(QObject *)
{
    processPendingMessages();
    m_eventoVisualizaFilho = B_Visualiza->onClick();
    m_eventoImprimeFilho = B_Imprime->onClick();
    B_Visualiza->setOnClick([this](QObject *sender) { B_VisualizaClickProtegido(sender); });
    B_Imprime->setOnClick([this](QObject *sender) { B_ImprimeClickProtegido(sender); });
    m_botaoClicado = false;
}

void TF_Print_Form5::FormShow(QObject *) { }

void TF_Print_Form5::FormKeyPress(QObject *, QChar &Key)
{
    applyEnterRule(*this, Key);
}

void TF_Print_Form5::B_VisualizaClick(QObject *) { }

void TF_Print_Form5::B_ImprimeClick(QObject *) { }

void TF_Print_Form5::B_SairClick(QObject *)
{
    close(); // a modal run ends with the cancel result
}

void TF_Print_Form5::B_ConfiguraClick(QObject *)
{
    app::showModal(*PrintDialog1);
}

void TF_Print_Form5::B_VisualizaClickProtegido(QObject *Sender)
{
    runGuarded(m_eventoVisualizaFilho, Sender);
}

void TF_Print_Form5::B_ImprimeClickProtegido(QObject *Sender)
{
    runGuarded(m_eventoImprimeFilho, Sender);
}

void TF_Print_Form5::runGuarded(const TSpeedButton::ClickHandler &handler, QObject *sender)
{
    clearActiveControl();
    if (m_botaoClicado)
        app::silentAbort(); // a print or preview still running let this click through
    m_botaoClicado = true;
    // Reset on every path; a failure then travels on to the application's error handling.
    const auto reset = qScopeGuard([this] { m_botaoClicado = false; });
    if (handler)
        handler(sender);
}

void TF_Print_Form5::Preview(QObject *, report::Report *Report)
{
    TF_Preview *preview = createForm<TF_Preview>();
    F_Preview() = preview;
    struct Release
    {
        TF_Preview *window;
        ~Release() { app::Application::instance().release(window); }
    } release{preview};
    preview->Execute(Report);
}

} // namespace framework
