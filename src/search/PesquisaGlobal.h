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
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr, framework::Controls controls = framework::Controls::Now);

    // The value of column ResultField of the confirmed row; null on cancel or an empty list.
    Q_INVOKABLE QVariant Open();
    // Column index (1-based) of the row confirmed by the last OK; throws std::out_of_range outside.
    Q_INVOKABLE QVariant GetResults(int index) const;
    Q_INVOKABLE QString Predicado(const QString &operador, const QString &valor) const;

    int ResultField = 1;
    bool WordSearch = false;
    QVariantList Results;

    db::Query *Query = nullptr;
    grid::TDBGrid *DBGrid1 = nullptr;
    framework::ToolBarBand *Panel_ToolBar = nullptr;
    framework::TSpeedButton *B_OK = nullptr;
    framework::TSpeedButton *B_Cancela = nullptr;
    QWidget *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QToolButton *B_Pesquisa = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *Pesquisar1 = nullptr;
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;
    QAction *Pesquisar2 = nullptr;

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
