#pragma once

#include "PrintDialogSetup.h"
#include "SingleForm5.h"

#include "platform/grid/Column.h"

class QPrintDialog;

namespace framework {

// The base of the consultation windows: the plain window with, after B_Sair, a divider and the
// buttons B_Localiza, b_detalhe, b_imprime and the hidden b_grafico. A descendant with a data grid
// binds the grid's titleClicked to CliqueTitulo.
class TF_Consult_Form5 : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget *parent = nullptr);
    ~TF_Consult_Form5() override;

    QFrame *ToolButton1;
    TSpeedButton *B_Localiza;
    TSpeedButton *b_detalhe;
    TSpeedButton *b_imprime;
    TSpeedButton *b_grafico;
    QPrintDialog *PrintDialog1; // for a descendant's print button

public Q_SLOTS:
    // Takes the focus away, so the input being edited commits; descendants call it first, then locate.
    virtual void B_LocalizaClick(QObject *Sender);
    // Re-sorts the grid's query by the clicked column (ascending) and opens it again, with the
    // hourglass meanwhile. A failing open goes on to the caller with the query closed.
    virtual void CliqueTitulo(grid::Column Column);

private:
    PrintDialogSetup m_printSetup;
};

} // namespace framework
