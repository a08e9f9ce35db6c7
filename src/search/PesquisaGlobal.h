#pragma once

#include "framework/Form.h"
#include "platform/grid/Column.h"

#include <QVariant>
#include <QVariantList>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;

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

// The first-generation search dialog (F_PesquisaGlobal). The caller puts the statement into Query
// (comparing a column with the text parameter WordSearch when word search is wanted), sets
// ResultField and WordSearch, and calls Open; after an OK, GetResults reads the chosen row's columns.
class TF_PesquisaGlobal : public framework::Form
{
    Q_OBJECT
    Q_PROPERTY(int ResultField MEMBER ResultField)
    Q_PROPERTY(bool WordSearch MEMBER WordSearch)
public:
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr);

    // The value of column ResultField of the confirmed row; null on cancel or an empty list.
    Q_INVOKABLE QVariant Open();
    // Column index (1-based) of the row confirmed by the last OK; throws std::out_of_range outside.
    Q_INVOKABLE QVariant GetResults(int index) const;
    Q_INVOKABLE QString Predicado(const QString &operador, const QString &valor) const;

    int ResultField = 1;
    bool WordSearch = false;
    QVariantList Results;

    db::Query *Query;
    grid::TDBGrid *DBGrid1;
    framework::ToolBarBand *Panel_ToolBar;
    framework::TSpeedButton *B_OK;
    framework::TSpeedButton *B_Cancela;
    QWidget *Panel1;
    QLabel *Label1;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QRadioButton *RadioButton3;
    QLineEdit *Word_Search;
    QToolButton *B_Pesquisa;
    QMenu *PopupMenu1;
    QMenu *PopupMenu2;
    QAction *Pesquisar1;
    QAction *OK1;
    QAction *Cancela1;
    QAction *Pesquisar2;

public Q_SLOTS:
    void FormShow();
    void B_OKClick();
    void B_CancelaClick();
    void DBGrid1DblClick();
    void OK1Click();
    void Cancela1Click();
    void Pesquisar1Click();
    void Pesquisar2Click();
    void B_PesquisaClick();
    void DBGrid1TitleClick(grid::Column Column);

protected:
    void onShow() override { FormShow(); }
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildLayout();
    void buildMenus();
    void bindHandlers();
    void bindSearchText();
};

} // namespace search
