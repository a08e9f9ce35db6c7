#pragma once

#include "ParametrosPesquisa.h"
#include "SearchForm.h"

#include <QVariant>
#include <functional>

class QCheckBox;
class QToolButton;

namespace framework {
class TSpeedButton;
} // namespace framework

namespace search {

class ActiveRowDelegate;

// The multi-selection search dialog (F_PesquisaGlobal5Report) for report filters: the fifth
// generation's search, plus ticking several rows (the SEL column, edited in the local copy of the
// rows only) and an active/inactive flag filter. The caller fills parametrosPesquisa, then Open.
class TF_PesquisaGlobal5Report : public SearchForm
{
    Q_OBJECT
    Q_PROPERTY(search::TParametrosPesquisa parametrosPesquisa MEMBER parametrosPesquisa)
public:
    explicit TF_PesquisaGlobal5Report(QWidget *parent = nullptr, framework::Controls controls = framework::Controls::Now);

    // A QStringList (possibly empty) on OK: the ticked rows' result column in row order, or the only
    // row of a one-row result, or in single mode the current row's. Null on cancel or on any error
    // inside Open, which shows nothing.
    Q_INVOKABLE QVariant Open();
    Q_INVOKABLE QString Predicado(const QString &operador, const QString &valor) const;

    TParametrosPesquisa parametrosPesquisa;

    framework::TSpeedButton *B_Localiza = nullptr;
    grid::TDBGrid *cxGrid1 = nullptr;
    QWidget *Panel3 = nullptr;
    QWidget *Panel5 = nullptr;
    QWidget *pnlAtivo = nullptr;
    QCheckBox *chkAtivos = nullptr;
    QCheckBox *chkInativos = nullptr;
    QWidget *pnlMultiplasSelecao = nullptr;
    QToolButton *b_SelecionarTodos = nullptr;
    QToolButton *b_DesmarcarTodos = nullptr;
    QToolButton *b_InverterSelecao = nullptr;

public Q_SLOTS:
    void FormCreate();
    void FormShow();
    void FormCloseQuery(int modalResult);
    void Pesquisar1Click() override;
    void Localizar1Click() override;
    void Word_SearchChange();
    void Word_SearchKeyDown(int key);
    void B_LocalizaClick();
    void chkAtivosClick();
    void chkInativosClick();
    void cxGrid1DBTableView1DblClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void QueryAfterOpen();

protected:
    void onCreate() override { FormCreate(); }
    void onShow() override { FormShow(); }
    void done(int result) override;

private:
    void buildLayout();
    void bindHandlers();
    void LimpaParametros();
    void writeBaseStatement();
    void MontaConsulta();
    void setUpColumns();
    QStringList resultList();
    void setTicks(const std::function<int(int current)> &tick);

    ActiveRowDelegate *m_rowColours = nullptr;
    bool m_multiSelection = false;
    bool m_flagFilter = false;
    bool m_showing = false;
    int m_selColumn = -1;
    int m_flagColumn = -1;
    bool m_fitToContent = false;
};

} // namespace search
