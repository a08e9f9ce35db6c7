#pragma once

#include "PgStyle.h"
#include "SearchForm.h"

#include <QVariant>

class QToolButton;

namespace search {

// The second-generation search dialog (F_PesquisaGlobal2): the fifth's search and sort with its own
// operator order, a search button on the search row, no single-result rule and no hidden columns.
class TF_PesquisaGlobal2 : public SearchForm
{
    Q_OBJECT
public:
    static QStringList operators();

    explicit TF_PesquisaGlobal2(QWidget *parent = nullptr, framework::Controls controls = framework::Controls::Now);

    // The value of column ResultField (1-based) of the confirmed row, null on cancel or an empty list.
    Q_INVOKABLE QVariant Open(
        const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, search::pgStyle Style);
    Q_INVOKABLE QString Predicado(const QString &operador, const QString &valor) const;

    QToolButton *B_Pesquisa = nullptr;

public Q_SLOTS:
    void FormShow();
    void DBGrid1DblClick();
    void DBGrid1KeyDown(int key);
    void Pesquisar1Click() override;
    void Localizar1Click() override;
    void B_PesquisaClick();
    void DBGrid1TitleClick(grid::Column Column);

protected:
    void onShow() override { FormShow(); }

private:
    void buildLayout();
    void bindHandlers();
};

} // namespace search
