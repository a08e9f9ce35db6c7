#pragma once

#include "PgStyle.h"
#include "SearchForm.h"

#include <QVariant>

namespace framework {
class TSpeedButton;
} // namespace framework

namespace search {

// The fifth-generation search dialog (F_PesquisaGlobal5): lists the rows of a caller's SELECT, searches
// and sorts them in the database, and hands back one column of the confirmed row.
class TF_PesquisaGlobal5 : public SearchForm
{
    Q_OBJECT
public:
    static QStringList operators();

    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr, framework::Controls controls = framework::Controls::Now);

    // The value of column ResultField (1-based) of the confirmed row, null on cancel or an empty list.
    // Errors of the caller's statement reach the caller.
    Q_INVOKABLE QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
        search::pgStyle Style, const QString &OrderField = QString());
    Q_INVOKABLE QString Predicado(const QString &operador, const QString &valor) const;

    framework::TSpeedButton *B_Localiza = nullptr;

public Q_SLOTS:
    void FormShow();
    void DBGrid1DblClick();
    void Pesquisar1Click() override;
    void Localizar1Click() override;
    void B_LocalizaClick();
    void Word_SearchChange();
    void Word_SearchKeyDown(int key);
    void DBGrid1TitleClick(grid::Column Column);
    void QueryAfterOpen();

protected:
    void onShow() override { FormShow(); }

private:
    void buildLayout();
    void bindHandlers();
    void setUpColumnList(int DefaultField, int DefaultOperator);
};

} // namespace search
