#pragma once

#include "KeyRules.h"
#include "SearchStatement.h"
#include "framework/Form.h"
#include "platform/grid/Column.h"

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;

namespace db {
class Query;
}
namespace grid {
class TDBGrid;
}
namespace framework {
class TSpeedButton;
class ToolBarBand;
} // namespace framework

namespace search {

// What the search dialogs share: the query on Data_Base with its grid, the search row's controls
// (column list, operator list, search box, case modes), the tool bar's OK and Cancela, the context
// menus and their keys, and the search and sort that rewrite the statement's marker lines. Each
// dialog places the controls in its own layout and has its own search handlers.
class SearchForm : public framework::Form
{
    Q_OBJECT
public:
    db::Query *Query = nullptr;
    grid::TDBGrid *DBGrid1 = nullptr;
    QWidget *Panel1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *Pesquisar1 = nullptr;
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;
    QAction *Localizar1 = nullptr;
    framework::ToolBarBand *Panel_ToolBar = nullptr;
    framework::TSpeedButton *B_OK = nullptr;
    framework::TSpeedButton *B_Cancela = nullptr;

    CaseMode caseMode() const;

public Q_SLOTS:
    void B_OKClick();
    void B_CancelaClick();
    void OK1Click();
    void Cancela1Click();
    // F3 and the grid's menu; Enter in the search box and its menu: each dialog's own search.
    virtual void Pesquisar1Click() = 0;
    virtual void Localizar1Click() = 0;

protected:
    SearchForm(Generation generation, QWidget *parent);

    // The grid and the search row, with the operator list; the first step of a dialog's controls.
    void buildSearchControls(const QStringList &operators);

    // The window's menu, and the tool bar with OK and Cancela: the dialog adds the rest.
    void buildToolBar(int width, int height);
    // OK and Cancela from the tool bar and the grid's menu, the menus' search items: after the layout.
    void bindSharedHandlers();
    // The fifth generation's rule after a search: no row leaves the dialog open, one row confirms
    // it, more rows end the action silently with the list on its first row.
    void singleResultRule();

    // The search condition from the row's controls replaces the previous one, and the query opens
    // again, under the SQL-wait cursor.
    void searchWithRow();
    // Ascending by the column's field, the condition kept.
    void sortByTitle(const grid::Column &column);
    // The query's field names in column order.
    QStringList fieldNames() const;
    // Selects a 1-based position; one outside the list leaves no selection.
    static void selectPosition(QComboBox *list, int position);

    bool wordSearchMode() const;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Generation m_generation;
};

} // namespace search
