#include "PesquisaGlobal2.h"

#include "framework/SpeedButton.h"
#include "platform/app/Guard.h"
#include "platform/app/ModalResult.h"
#include "platform/db/Query.h"
#include "platform/grid/DBGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

namespace search {

QStringList TF_PesquisaGlobal2::operators()
{
    return {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("="),
        QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
}

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent, framework::Controls controls)
    : SearchForm(Generation::Second, parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    buildControls(controls, [this] {
        buildSearchControls(operators());
        buildLayout();
        bindHandlers();
    });
}

void TF_PesquisaGlobal2::bindHandlers()
{
    bindSharedHandlers();
    app::on(B_Pesquisa, &QAbstractButton::clicked, this, &TF_PesquisaGlobal2::B_PesquisaClick);
    app::on(DBGrid1, &QAbstractItemView::doubleClicked, this, &TF_PesquisaGlobal2::DBGrid1DblClick);
    app::on(DBGrid1, &grid::TDBGrid::titleClicked, this, &TF_PesquisaGlobal2::DBGrid1TitleClick);
    // The columns are made afresh at every opening: the titles readable.
    app::on(Query, &db::Query::opened, this, [this] { DBGrid1->resizeColumnsToContents(); });
}

QVariant TF_PesquisaGlobal2::Open(
    const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, search::pgStyle Style)
{
    ensureControls(); // before the query opens: its grid follows it
    Query->close();
    Query->sql() = wrappedStatement(SQL);
    const auto closeQuery = qScopeGuard([this] { Query->close(); });
    Query->open();
    const bool wordSearch = Style == pgWordSearch;
    B_Pesquisa->setVisible(wordSearch);
    Panel1->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
    if (wordSearch) {
        ComboBox1->clear();
        ComboBox1->addItems(fieldNames());
        selectPosition(ComboBox1, DefaultField);
        selectPosition(ComboBox2, DefaultOperator);
    }
    if (app::showModal(*this) != app::ModalResult::OK || Query->isEmpty())
        return {};
    return Query->field(ResultField - 1).value();
}

QString TF_PesquisaGlobal2::Predicado(const QString &operador, const QString &valor) const
{
    return predicado(operador, valor);
}

void TF_PesquisaGlobal2::FormShow()
{
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled())
        Word_Search->setFocus();
}

void TF_PesquisaGlobal2::DBGrid1DblClick()
{
    B_OKClick();
}

void TF_PesquisaGlobal2::DBGrid1KeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        B_OKClick();
}

void TF_PesquisaGlobal2::Pesquisar1Click()
{
    if (Pesquisar1->isEnabled())
        B_PesquisaClick();
}

void TF_PesquisaGlobal2::Localizar1Click()
{
    B_PesquisaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    searchWithRow();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(grid::Column Column)
{
    sortByTitle(Column);
}

} // namespace search
