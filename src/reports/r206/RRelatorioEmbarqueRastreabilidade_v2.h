#pragma once

#include "framework/PrintForm5.h"

#include <QPointer>
#include <QVariant>

class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TDateEdit;
class TDBLookupComboBox;
class TNumEdit;

namespace search {
class TF_PesquisaGlobal5;
}

namespace r206 {

class EmbarqueReport;

// "R206 - Relatório de Embarque Rastreabilidade": company, departure date, shipment (with its search
// and sales region), report number, issue date, certificate number and print model; both toolbar
// report buttons lead to B_ImprimeClick through the base's guard. The report itself is made by
// EmbarqueReport, which this window owns (its query, designs and report events live there).
class TF_RRelatorioEmbarqueRastreabilidade_v2 : public framework::TF_Print_Form5
{
    Q_OBJECT
public:
    explicit TF_RRelatorioEmbarqueRastreabilidade_v2(QWidget *parent = nullptr);
    ~TF_RRelatorioEmbarqueRastreabilidade_v2() override;

    QLabel *Label1;
    TDBLookupComboBox *DBLookupComboBox1;
    QLabel *Label2;
    TDateEdit *AdrockDateTimeEdit1;
    QLabel *Label3;
    TNumEdit *edRomaneio;
    QToolButton *b_romaneio;
    QLabel *lbRomaneio;
    QLabel *Label4;
    QLineEdit *EdtRastreabilidade;
    QLabel *Label5;
    TDateEdit *EdtDataEmissao;
    QLabel *Label6;
    QLineEdit *EdtCertificado;
    QLabel *Label7;
    QRadioButton *rbOpcaoSIF;
    QRadioButton *rbOpcaoConferencia;

    db::Query *Q_Empresa;
    EmbarqueReport *Relatorios; // Q_RelatorioEmbarque, RB_Relatorio, rb_conferencia
    // The design of the current print or preview.
    report::Report *Relatorio = nullptr;

    // The company the search and the report use: the one the box shows, null when it shows none.
    QVariant empresaEscolhida() const;

    // The search dialog b_romaneio opens, handed in by whoever opens the window. Without one, or
    // once it is gone, the button does nothing.
    void setPesquisa(search::TF_PesquisaGlobal5 *dialog);

public Q_SLOTS:
    void FormShow(QObject *Sender) override;
    // Key is a Qt::Key.
    void edRomaneioKeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);
    void b_romaneioClick(QObject *Sender);
    void edRomaneioExit(QObject *Sender);
    void B_ImprimeClick(QObject *Sender) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    QLabel *labelFor(const QString &name, const QString &caption, QWidget *input);

    QPointer<search::TF_PesquisaGlobal5> m_pesquisa;
};

} // namespace r206
