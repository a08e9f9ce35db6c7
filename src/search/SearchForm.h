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

namespace search {

// What the search dialogs share: the query on Data_Base with its grid, the search row's controls
// (column list, operator list, search box, case modes), the context menus and their keys, and the
// search and sort that rewrite the statement's marker lines. Each dialog places the controls in its
// own layout and binds its own handlers.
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

    CaseMode caseMode() const;

protected:
    SearchForm(Generation generation, QWidget *parent);

    // The grid and the search row, with the operator list; the first step of a dialog's controls.
    void buildSearchControls(const QStringList &operators);

    // The search condition from the row's controls replaces the previous one, and the query opens
    // again, under the SQL-wait cursor.
    void searchWithRow();
    // Ascending by the column's field, the condition kept.
    void sortByTitle(const grid::Column &column);
    // The query's field names in column order.
    QStringList fieldNames() const;
    // Selects a 1-based position; one outside the list leaves no selection.
    static void selectPosition(QComboBox *list, int position);

    virtual void runKeyAction(KeyAction action) = 0;
    bool wordSearchMode() const;
    void keyPressEvent(QKeyEvent *event) override;

private:
    FocusPlace focusPlace() const;
    QAction *menuItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &key);

    Generation m_generation;
};

} // namespace search
