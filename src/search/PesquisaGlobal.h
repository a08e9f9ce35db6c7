#pragma once

#include "SearchForm.h"

#include <QVariant>
#include <QVariantList>

class QLabel;
class QToolButton;

namespace search {

// The first-generation search dialog (F_PesquisaGlobal). The caller puts the statement into Query
// (comparing a column with the text parameter WordSearch when word search is wanted), sets
// ResultField and WordSearch, and calls Open; after an OK, GetResults reads the chosen row's columns.
// From the shared base it takes the query, grid, tool bar, menus' OK and Cancela and the key routing;
// its search row is its own (search modes and a button, no column or operator list, no case modes,
// which stay null), and so are its menus' captions and its search by the WordSearch parameter.
class TF_PesquisaGlobal : public SearchForm
{
    Q_OBJECT
    Q_PROPERTY(int ResultField MEMBER ResultField)
    Q_PROPERTY(bool WordSearch MEMBER WordSearch)
public:
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr, framework::Controls controls = framework::Controls::Now);

    // The value of column ResultField of the confirmed row; null on cancel or an empty list.
    Q_INVOKABLE QVariant Open();
    // Column index (1-based) of the row confirmed by the last OK; throws std::out_of_range outside.
    Q_INVOKABLE QVariant GetResults(int index) const;
    Q_INVOKABLE QString Predicado(const QString &operador, const QString &valor) const;

    int ResultField = 1;
    bool WordSearch = false;
    QVariantList Results;

    QLabel *Label1 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QToolButton *B_Pesquisa = nullptr;
    QAction *Pesquisar2 = nullptr;

    // The search box's Enter: this generation's search item is Pesquisar2.
    void Localizar1Click() override { Pesquisar2Click(); }

public Q_SLOTS:
    void FormShow();
    void DBGrid1DblClick();
    void Pesquisar1Click() override;
    void Pesquisar2Click();
    void B_PesquisaClick();
    void DBGrid1TitleClick(grid::Column Column);

protected:
    void onShow() override { FormShow(); }

private:
    void buildLayout();
    void buildMenus();
    void bindHandlers();
    void bindSearchText();
};

} // namespace search
