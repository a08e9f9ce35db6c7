#include "PesquisaGlobal.h"

#include "OrdenaGridPorColuna.h"
#include "SearchStatement.h"
#include "framework/SpeedButton.h"
#include "platform/app/Cursor.h"
#include "platform/app/Guard.h"
#include "platform/app/ModalResult.h"
#include "platform/db/Query.h"
#include "platform/grid/DBGrid.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>
#include <stdexcept>

namespace search {

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *parent, framework::Controls controls)
    : SearchForm(Generation::First, parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    buildControls(controls, [this] {
        buildLayout();
        buildMenus();
        bindHandlers();
    });
}

void TF_PesquisaGlobal::bindHandlers()
{
    B_OK->setOnClick([this](QObject *) { B_OKClick(); });
    B_Cancela->setOnClick([this](QObject *) { B_CancelaClick(); });
    app::on(B_Pesquisa, &QAbstractButton::clicked, this, &TF_PesquisaGlobal::B_PesquisaClick);
    app::on(DBGrid1, &QAbstractItemView::doubleClicked, this, &TF_PesquisaGlobal::DBGrid1DblClick);
    app::on(OK1, &QAction::triggered, this, &SearchForm::OK1Click);
    app::on(Cancela1, &QAction::triggered, this, &SearchForm::Cancela1Click);
    app::on(Pesquisar1, &QAction::triggered, this, &TF_PesquisaGlobal::Pesquisar1Click);
    app::on(Pesquisar2, &QAction::triggered, this, &TF_PesquisaGlobal::Pesquisar2Click);
    app::on(DBGrid1, &grid::TDBGrid::titleClicked, this, &TF_PesquisaGlobal::DBGrid1TitleClick);
    // The columns are made afresh at every opening: the titles readable.
    app::on(Query, &db::Query::opened, this, [this] { DBGrid1->resizeColumnsToContents(); });
}

QVariant TF_PesquisaGlobal::Open()
{
    ensureControls();
    const auto closeQuery = qScopeGuard([this] { Query->close(); });
    if (app::showModal(*this) != app::ModalResult::OK || !Query->active() || Query->isEmpty())
        return {};
    const QVariant result = Query->field(ResultField - 1).value();
    Results.clear();
    for (int i = 0; i < Query->fieldCount(); ++i)
        Results << Query->field(i).value();
    return result;
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    if (index < 1 || index > Results.size())
        throw std::out_of_range("GetResults: no such column");
    return Results.at(index - 1);
}

QString TF_PesquisaGlobal::Predicado(const QString &operador, const QString &valor) const
{
    return predicado(operador, valor);
}

void TF_PesquisaGlobal::FormShow()
{
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    if (WordSearch) {
        Word_Search->setFocus();
        bindSearchText();
    }
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::bindSearchText()
{
    QString t = caseValue(CaseMode::Upper, Word_Search->text()).trimmed();
    if (RadioButton1->isChecked())
        t = QLatin1Char('%') + t + QLatin1Char('%');
    else if (RadioButton2->isChecked())
        t += QLatin1Char('%');
    else
        t.prepend(QLatin1Char('%'));
    Query->paramByName(QStringLiteral("WordSearch")).setValue(t);
}

void TF_PesquisaGlobal::DBGrid1DblClick()
{
    B_OKClick();
}

void TF_PesquisaGlobal::Pesquisar1Click()
{
    if (Pesquisar1->isEnabled())
        B_PesquisaClick();
}

void TF_PesquisaGlobal::Pesquisar2Click()
{
    B_PesquisaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    // The text travels as a bound value: it never enters the statement.
    const app::ScopedCursor wait(app::Cursor::SQLWait);
    bindSearchText();
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(grid::Column Column)
{
    OrdenaGridPorColuna(Column);
}

} // namespace search
