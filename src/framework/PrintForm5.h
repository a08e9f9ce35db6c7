#pragma once

#include "Form.h"
#include "PrintDialogSetup.h"
#include "SpeedButton.h"

class QFrame;
class QPrintDialog;

namespace db {
class Query;
}
namespace lang {
class LangTranslator;
}
namespace report {
class Report;
}
namespace sheet {
class Workbook;
}

namespace framework {

class ToolBarBand;

// The base of the report windows: a fixed 481 × 199 window "Relatorio" whose toolbar band carries
// B_Visualiza, B_Imprime, B_Sair (B_Exportar and B_Envia hidden) and whose body a descendant fills.
// The Enter rule of the plain windows; the captions follow the plug-in's language.
//
// Click guard: the handlers that the layout code (this class's or a descendant's constructor) gave
// B_Visualiza and B_Imprime are set aside when the window's creation completes, and each button gets
// a guarded handler instead, which first takes the focus away (the control being left commits its
// value), refuses the click silently while another guarded click is still being handled, and then
// calls the handler set aside with the clicked button as sender. A handler bound to the buttons
// later replaces the guard.
class TF_Print_Form5 : public Form
{
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget *parent = nullptr);
    ~TF_Print_Form5() override;

    ToolBarBand *Panel_ToolBar;
    QFrame *Panel_TopToolBar;
    QWidget *ToolBar1;
    QFrame *Bevel_Panel;
    TSpeedButton *B_Visualiza;
    TSpeedButton *B_Imprime;
    TSpeedButton *B_Exportar;
    TSpeedButton *B_Envia;
    TSpeedButton *B_Sair;
    QFrame *ToolButton1;
    QPrintDialog *PrintDialog1;
    // Descendants add their own captions to it, after the base's.
    lang::LangTranslator *siLang_F_Print_Form5;
    // The spreadsheet component of the exports; its workbook is kept between exports.
    sheet::Workbook *XLS;

    // Slots for a descendant; the base reads none of them.
    db::Query *MainTable = nullptr;
    QObject *ppRelatorio = nullptr; // the descendant's report
    qint32 QuantidadeColunas = 0;
    qint32 forma_exportar = 0;
    QString caminho;

public Q_SLOTS:
    virtual void FormCreate(QObject *Sender);
    virtual void FormShow(QObject *Sender);
    virtual void FormKeyPress(QObject *Sender, QChar &Key);
    virtual void B_VisualizaClick(QObject *Sender);
    virtual void B_ImprimeClick(QObject *Sender);
    virtual void B_SairClick(QObject *Sender);
    // Printer choice and page range; a descendant may bind a set-up button to it.
    virtual void B_ConfiguraClick(QObject *Sender);
    // Shows the report, prepared by the caller, in a preview window owned by the application for the
    // length of the call; the window is released also when showing fails.
    void Preview(QObject *Sender, report::Report *Report);

    // Exports (PrintForm5Export.cpp). The export window for the query and the report, modally.
    void exportar_relatorio(db::Query *Q_Registro, report::Report *ppRelatorio, qint32 NumeroTotalColunas);
    // Every row and field of the query into worksheet "Relatório" of XLS, saved as caminho (an existing
    // file replaced without asking), then the offer to open it. Any failure ends in one message.
    void exportar_excel2(db::Query *Q_Registro, const QString &caminho);
    // The rows and the first NumeroTotalColunas fields (0: all) through the spreadsheet application's
    // automation, after the overwrite question. Failures travel on.
    void exportar_excel(db::Query *Q_Registro, const QString &caminho, qint32 NumeroTotalColunas);
    // The report as a PDF file, after the overwrite question; the report keeps the PDF device.
    // Failures travel on.
    void exportar_pdf(report::Report *ppRelatorio, const QString &caminho);

protected:
    void onCreate() override;
    void onShow() override;
    void onKeyPress(QChar &key) override;

private:
    void buildToolBar();
    void buildTranslator();
    void B_VisualizaClickProtegido(QObject *Sender);
    void B_ImprimeClickProtegido(QObject *Sender);
    void runGuarded(const TSpeedButton::ClickHandler &handler, QObject *sender);
    // The desktop's spreadsheet program, else LibreOffice, else a warning; never waits for them.
    void abrir_planilha(const QString &file);

    PrintDialogSetup m_printSetup;
    bool m_botaoClicado = false;
    TSpeedButton::ClickHandler m_eventoVisualizaFilho;
    TSpeedButton::ClickHandler m_eventoImprimeFilho;
};

} // namespace framework
