#pragma once

#include "PgStyle.h"
#include "SearchForm.h"

#include <QVariant>

class QFrame;

namespace framework {
class TSpeedButton;
class ToolBarBand;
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

    framework::ToolBarBand *Panel_ToolBar = nullptr;
    framework::TSpeedButton *B_OK = nullptr;
    framework::TSpeedButton *B_Cancela = nullptr;
    framework::TSpeedButton *B_Localiza = nullptr;

public Q_SLOTS:
    void FormShow();
    void B_OKClick();
    void B_CancelaClick();
    void DBGrid1DblClick();
    void OK1Click();
    void Cancela1Click();
    void Pesquisar1Click();
    void Localizar1Click();
    void B_LocalizaClick();
    void Word_SearchChange();
    void Word_SearchKeyDown(int key);
    void DBGrid1TitleClick(grid::Column Column);
    void QueryAfterOpen();

protected:
    void onShow() override { FormShow(); }
    void runKeyAction(KeyAction action) override;

private:
    void buildLayout();
    void bindHandlers();
    void setUpColumnList(int DefaultField, int DefaultOperator);
    void singleResultRule();
};

} // namespace search
