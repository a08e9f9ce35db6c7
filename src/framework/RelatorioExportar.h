#pragma once

#include "ConsultForm5.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QToolButton;

namespace db {
class Query;
}
namespace report {
class Report;
}

namespace framework {

class TF_Print_Form5;

// The export window: a format ("Excel" or "PDF") and a path; "&Salvar" (the locate button of the
// consultation base) exports through a hidden report window base that lives as long as this window.
// The window stays open after an export.
class TF_RelatorioExportar : public TF_Consult_Form5
{
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget *parent = nullptr);
    ~TF_RelatorioExportar() override; // releases the hidden report window base

    QLabel *Label1;
    QComboBox *cxComboFormaExportar;
    QLabel *Label2;
    QLineEdit *caminho;
    QToolButton *b_arquivo; // a flat picture button
    // A PDF in the archival form (PDF/A-2b), for annexes kept for audits.
    QCheckBox *cbArquivamento;
    QFileDialog *SaveDialog1;

    // Set by the opener.
    db::Query *Q_Registro = nullptr;
    report::Report *ppRelatorio = nullptr;
    qint32 NumeroTotalColunas = 0; // carried, not used here

public Q_SLOTS:
    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void b_arquivoClick(QObject *Sender);
    void B_LocalizaClick(QObject *Sender) override;

private:
    void buildBody();
    QPointer<TF_Print_Form5> m_exporter;
};

// The plug-in-wide references: the export window being shown, and the hidden report window base
// that does its exports. Null when there is none.
QPointer<TF_RelatorioExportar> &F_RelatorioExportar();
QPointer<TF_Print_Form5> &F_Print_Form5();

} // namespace framework
