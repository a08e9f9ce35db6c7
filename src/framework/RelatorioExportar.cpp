#include "RelatorioExportar.h"

#include "PrintForm5.h"
#include "SpeedButton.h"
#include "StyleIcon.h"
#include "ToolBarBand.h"
#include "platform/app/Dialogs.h"
#include "platform/app/Guard.h"
#include "platform/app/ModalResult.h"
#include "platform/report/Report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace framework {

QPointer<TF_RelatorioExportar> &F_RelatorioExportar()
{
    static QPointer<TF_RelatorioExportar> window;
    return window;
}

QPointer<TF_Print_Form5> &F_Print_Form5()
{
    static QPointer<TF_Print_Form5> window;
    return window;
}

TF_RelatorioExportar::TF_RelatorioExportar(QWidget *parent) : TF_Consult_Form5(parent)
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    resize(489, 168);

    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    b_detalhe->hide();
    b_imprime->hide();
    b_grafico->hide();
    buildBody();

    app::on(b_arquivo, &QToolButton::clicked, this, [this] { b_arquivoClick(b_arquivo); });
}

TF_RelatorioExportar::~TF_RelatorioExportar()
{
    if (m_exporter)
        app::Application::instance().release(m_exporter);
}

void TF_RelatorioExportar::buildBody()
{
    constexpr int labelRight = 66;
    constexpr int inputLeft = 72;
    const int top = ToolBarBand::bandHeight + 20;
    const auto label = [this](const QString &name, const QString &text, int y) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(0, y, labelRight, 21);
        return l;
    };

    Label1 = label(QStringLiteral("Label1"), QStringLiteral("Formato"), top);
    cxComboFormaExportar = new QComboBox(this);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    cxComboFormaExportar->setEditable(true); // a typed text that matches no item means PDF
    cxComboFormaExportar->setInsertPolicy(QComboBox::NoInsert);
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    cxComboFormaExportar->setGeometry(inputLeft, top, 219, 21);

    Label2 = label(QStringLiteral("Label2"), QStringLiteral("Caminho"), top + 32);
    caminho = new QLineEdit(this);
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setGeometry(inputLeft, top + 32, 331, 21);

    b_arquivo = new QToolButton(this);
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setAutoRaise(true);
    b_arquivo->setFocusPolicy(Qt::NoFocus);
    b_arquivo->setIcon(styleIcon(QStyle::SP_DirOpenIcon, b_arquivo));
    b_arquivo->setGeometry(inputLeft + 331 + 2, top + 31, 20, 22);

    cbArquivamento = new QCheckBox(QStringLiteral("PDF para arquivamento (PDF/A)"), this);
    cbArquivamento->setObjectName(QStringLiteral("cbArquivamento"));
    cbArquivamento->setGeometry(inputLeft, top + 62, 331, 21);

    setTabOrder(cxComboFormaExportar, caminho);
    setTabOrder(caminho, cbArquivamento);
    Label1->setBuddy(cxComboFormaExportar);
    Label2->setBuddy(caminho);

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setDefaultSuffix(QStringLiteral("xlsx"));
    SaveDialog1->setOption(QFileDialog::DontUseNativeDialog, true);
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite, true); // each export decides
}

void TF_RelatorioExportar::FormCreate(QObject *Sender)
{
    TF_Consult_Form5::FormCreate(Sender);
    m_exporter = createForm<TF_Print_Form5>();
    F_Print_Form5() = m_exporter;
}

void TF_RelatorioExportar::FormShow(QObject *Sender)
{
    TF_Consult_Form5::FormShow(Sender);
    cxComboFormaExportar->setCurrentIndex(0);
}

void TF_RelatorioExportar::b_arquivoClick(QObject *)
{
    if (app::showModal(*SaveDialog1) == app::ModalResult::OK && !SaveDialog1->selectedFiles().isEmpty())
        caminho->setText(SaveDialog1->selectedFiles().constFirst());
}

void TF_RelatorioExportar::B_LocalizaClick(QObject *Sender)
{
    TF_Consult_Form5::B_LocalizaClick(Sender);
    const QString path = caminho->text();
    if (path.isEmpty()) {
        app::messageDlg(QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
            app::MsgType::Information);
        caminho->setFocus();
        return;
    }
    // The choice is the item the box's text names; typed text that names none is not "Excel".
    const bool excel = cxComboFormaExportar->findText(cxComboFormaExportar->currentText(), Qt::MatchExactly) == 0;
    if (excel)
        m_exporter->exportar_excel2(Q_Registro, path);
    else {
        if (ppRelatorio)
            ppRelatorio->setPdfForm(cbArquivamento->isChecked() ? report::PdfForm::Archival : report::PdfForm::Plain);
        m_exporter->exportar_pdf(ppRelatorio, path + QStringLiteral(".pdf"));
    }
}

} // namespace framework
