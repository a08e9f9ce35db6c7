#include "RRelatorioEmbarqueRastreabilidade_v2.h"

#include "EmbarqueReport.h"
#include "R206Queries.h"

#include "framework/DBLookupComboBox.h"
#include "framework/DateEdit.h"
#include "framework/NumEdit.h"
#include "framework/Preview.h"
#include "framework/ToolBarBand.h"
#include "framework/WorkProgress.h"
#include "platform/app/Abort.h"
#include "platform/app/Dialogs.h"
#include "platform/app/Guard.h"
#include "platform/db/Query.h"
#include "platform/lang/LangTranslator.h"
#include "platform/report/Report.h"
#include "search/PesquisaGlobal5.h"
#include "session/DatabaseName.h"
#include "session/Lookups.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace r206 {

namespace {
// The inputs share one left edge; each label ends just left of its input.
constexpr int inputsLeft = 116;
constexpr int rowHeight = 21;
constexpr int textBoxWidth = 150;

const QString windowCaption()
{
    return QStringLiteral("R206 - Relatório de Embarque Rastreabilidade");
}
} // namespace

TF_RRelatorioEmbarqueRastreabilidade_v2::TF_RRelatorioEmbarqueRastreabilidade_v2(QWidget *parent)
    : TF_Print_Form5(parent)
{
    setObjectName(QStringLiteral("F_RRelatorioEmbarqueRastreabilidade_v2"));
    setFixedSize(490, 236);
    setWindowTitle(windowCaption());
    // The base's table names the caption too; this window keeps its own in every language.
    siLang_F_Print_Form5->addItem(QString(), "windowTitle", {windowCaption(), windowCaption(), windowCaption()});
    siLang_F_Print_Form5->setLanguage(siLang_F_Print_Form5->language());

    Q_Empresa = new db::Query(this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->setDatabaseName(session::kDatabaseName);
    Q_Empresa->sql() = empresaSql();
    Relatorios = new EmbarqueReport(this);

    buildLayout();

    edRomaneio->setOnExit([this](TNumEdit *sender) { edRomaneioExit(sender); });
    edRomaneio->installEventFilter(this);
    app::on(b_romaneio, &QToolButton::clicked, this, [this] { b_romaneioClick(b_romaneio); });
    B_Visualiza->setOnClick([this](QObject *sender) { B_ImprimeClick(sender); });
    B_Imprime->setOnClick([this](QObject *sender) { B_ImprimeClick(sender); });
}

TF_RRelatorioEmbarqueRastreabilidade_v2::~TF_RRelatorioEmbarqueRastreabilidade_v2() = default;

QLabel *TF_RRelatorioEmbarqueRastreabilidade_v2::labelFor(const QString &name, const QString &caption, QWidget *input)
{
    auto *label = new QLabel(caption, this);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(2, input->y(), input->x() - 6, input->height());
    label->setBuddy(input);
    return label;
}

void TF_RRelatorioEmbarqueRastreabilidade_v2::buildLayout()
{
    int top = Panel_ToolBar->height() + 8;
    const auto nextRow = [&top] {
        const int row = top;
        top += rowHeight + 6;
        return row;
    };

    DBLookupComboBox1 = new TDBLookupComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    DBLookupComboBox1->setListField(QStringLiteral("RAZAO_SOCIAL"));
    DBLookupComboBox1->setListSource(Q_Empresa);
    DBLookupComboBox1->setGeometry(inputsLeft, nextRow(), 309, rowHeight);
    Label1 = labelFor(QStringLiteral("Label1"), QStringLiteral("Empresa"), DBLookupComboBox1);

    AdrockDateTimeEdit1 = new TDateEdit(this);
    AdrockDateTimeEdit1->setObjectName(QStringLiteral("AdrockDateTimeEdit1"));
    AdrockDateTimeEdit1->setGeometry(inputsLeft, nextRow(), 140, rowHeight);
    Label2 = labelFor(QStringLiteral("Label2"), QStringLiteral("Data Saída"), AdrockDateTimeEdit1);

    edRomaneio = new TNumEdit(this);
    edRomaneio->setObjectName(QStringLiteral("edRomaneio"));
    edRomaneio->setDecimals(0);
    edRomaneio->setTextAlignment(TNumEdit::taRightJustify);
    edRomaneio->setShowSeparator(true);
    edRomaneio->setGeometry(inputsLeft, nextRow(), 70, rowHeight);
    edRomaneio->setValue(0);
    Label3 = labelFor(QStringLiteral("Label3"), QStringLiteral("Romaneio"), edRomaneio);
    b_romaneio = new QToolButton(this);
    b_romaneio->setObjectName(QStringLiteral("b_romaneio"));
    b_romaneio->setAutoRaise(true);
    b_romaneio->setFocusPolicy(Qt::NoFocus);
    b_romaneio->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    b_romaneio->setGeometry(edRomaneio->geometry().right() + 2, edRomaneio->y(), 22, rowHeight);
    lbRomaneio = new QLabel(QStringLiteral("< Todos >"), this);
    lbRomaneio->setObjectName(QStringLiteral("lbRomaneio"));
    QFont bold = lbRomaneio->font();
    bold.setBold(true);
    lbRomaneio->setFont(bold);
    lbRomaneio->setStyleSheet(QStringLiteral("color: navy"));
    lbRomaneio->setGeometry(b_romaneio->geometry().right() + 3, edRomaneio->y(), 295, rowHeight);

    EdtRastreabilidade = new QLineEdit(this);
    EdtRastreabilidade->setObjectName(QStringLiteral("EdtRastreabilidade"));
    EdtRastreabilidade->setMaxLength(25);
    EdtRastreabilidade->setGeometry(inputsLeft, nextRow(), textBoxWidth, rowHeight);
    Label4 = labelFor(QStringLiteral("Label4"), QStringLiteral("Rastreabilidade nº:"), EdtRastreabilidade);
    EdtDataEmissao = new TDateEdit(this);
    EdtDataEmissao->setObjectName(QStringLiteral("EdtDataEmissao"));
    EdtDataEmissao->setGeometry(EdtRastreabilidade->geometry().right() + 70, EdtRastreabilidade->y(), 85, rowHeight);
    Label5 = new QLabel(QStringLiteral("Emitido em"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label5->setGeometry(EdtRastreabilidade->geometry().right() + 4, EdtRastreabilidade->y(), 62, rowHeight);
    Label5->setBuddy(EdtDataEmissao);

    EdtCertificado = new QLineEdit(this);
    EdtCertificado->setObjectName(QStringLiteral("EdtCertificado"));
    EdtCertificado->setMaxLength(25);
    EdtCertificado->setGeometry(inputsLeft, nextRow(), textBoxWidth, rowHeight);
    Label6 = labelFor(QStringLiteral("Label6"), QStringLiteral("Certificado nº:"), EdtCertificado);

    const int modelRow = nextRow();
    rbOpcaoSIF = new QRadioButton(QStringLiteral("SIF"), this);
    rbOpcaoSIF->setObjectName(QStringLiteral("rbOpcaoSIF"));
    rbOpcaoSIF->setGeometry(inputsLeft, modelRow, 60, rowHeight);
    rbOpcaoSIF->setChecked(true);
    rbOpcaoConferencia = new QRadioButton(QStringLiteral("Conferência"), this);
    rbOpcaoConferencia->setObjectName(QStringLiteral("rbOpcaoConferencia"));
    rbOpcaoConferencia->setGeometry(inputsLeft + 64, modelRow, 100, rowHeight);
    Label7 = labelFor(QStringLiteral("Label7"), QStringLiteral("Modelo Impressão"), rbOpcaoSIF);
    // One group of their own: the window's print dialog, a child too, has radio buttons of its own.
    auto *modelo = new QButtonGroup(this);
    modelo->setObjectName(QStringLiteral("GrupoModelo"));
    modelo->addButton(rbOpcaoSIF);
    modelo->addButton(rbOpcaoConferencia);

    setTabOrder(DBLookupComboBox1, AdrockDateTimeEdit1);
    setTabOrder(AdrockDateTimeEdit1, edRomaneio);
    setTabOrder(edRomaneio, EdtRastreabilidade);
    setTabOrder(EdtRastreabilidade, EdtDataEmissao);
    setTabOrder(EdtDataEmissao, EdtCertificado);
    setTabOrder(EdtCertificado, rbOpcaoSIF);
    setTabOrder(rbOpcaoSIF, rbOpcaoConferencia);
}

QVariant TF_RRelatorioEmbarqueRastreabilidade_v2::empresaEscolhida() const
{
    // The box shows a company only when the list's current row is on it.
    if (DBLookupComboBox1->keyValue().isNull() || !Q_Empresa->active() || Q_Empresa->isEmpty())
        return {};
    return Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
}

void TF_RRelatorioEmbarqueRastreabilidade_v2::setPesquisa(search::TF_PesquisaGlobal5 *dialog)
{
    m_pesquisa = dialog;
}

void TF_RRelatorioEmbarqueRastreabilidade_v2::FormShow(QObject *Sender)
{
    TF_Print_Form5::FormShow(Sender);
    Q_Empresa->open();
    DBLookupComboBox1->setKeyValue(session::GetEmpresaPadrao());
    AdrockDateTimeEdit1->setDate(QDate::currentDate());
}

bool TF_RRelatorioEmbarqueRastreabilidade_v2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edRomaneio && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F3) {
            app::guard([&] { edRomaneioKeyDown(edRomaneio, key->key(), key->modifiers()); });
            return true;
        }
    }
    return TF_Print_Form5::eventFilter(watched, event);
}

void TF_RRelatorioEmbarqueRastreabilidade_v2::edRomaneioKeyDown(QObject *, int Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3) // whatever Shift, Ctrl and Alt
        b_romaneioClick(b_romaneio);
}

void TF_RRelatorioEmbarqueRastreabilidade_v2::b_romaneioClick(QObject *)
{
    if (!m_pesquisa)
        return;
    edRomaneio->setFocus(Qt::OtherFocusReason);
    // No company shown: the search lists nothing rather than another company's shipments.
    const QVariant chosen = m_pesquisa->Open(
        romaneioSearchSql(AdrockDateTimeEdit1->Text(), empresaEscolhida()), 1, 1, 1, search::pgWordSearch);
    if (chosen.isNull() || !chosen.isValid())
        return;
    edRomaneio->setValue(chosen.toDouble());
    edRomaneioExit(edRomaneio);
}

void TF_RRelatorioEmbarqueRastreabilidade_v2::edRomaneioExit(QObject *)
{
    const double romaneio = edRomaneio->value();
    if (romaneio == 0)
        return;
    const QVariant regiao = regiaoRomaneio(romaneio);
    lbRomaneio->setText(regiao.isNull() ? QString() : regiao.toString());
}

void TF_RRelatorioEmbarqueRastreabilidade_v2::B_ImprimeClick(QObject *Sender)
{
    TF_Print_Form5::B_ImprimeClick(Sender);
    PrintRequest request;
    request.model = rbOpcaoSIF->isChecked() ? PrintModel::Sif : PrintModel::Conferencia;
    request.empresa = empresaEscolhida();
    request.romaneio = edRomaneio->value();
    request.rastreabilidade = EdtRastreabilidade->text();
    request.dataEmissao = EdtDataEmissao->Text();
    request.certificado = EdtCertificado->text();
    Relatorio = framework::runWatched(this, [&] { return Relatorios->prepare(request); });
    if (Relatorios->empty()) {
        app::messageDlg(QString::fromUtf8(kNoDataMessage), app::MsgType::Information, app::Button::OK);
        app::silentAbort();
    }
    if (Sender == B_Imprime) {
        Relatorio->setDeviceType(QStringLiteral("Printer"));
        Relatorio->setDialogParent(this);
        framework::runWatched(this, [this] { Relatorio->print(); });
        return;
    }
    Relatorio->setDeviceType(QStringLiteral("Screen"));
    // Owned by this window; released when Execute returns or fails.
    const std::unique_ptr<framework::TF_Preview> preview = framework::makeForm<framework::TF_Preview>(this);
    preview->Execute(Relatorio);
}

} // namespace r206
