#include "PesquisaGlobal5.h"

#include "framework/SpeedButton.h"
#include "platform/app/Guard.h"
#include "platform/app/ModalResult.h"
#include "platform/db/Query.h"
#include "platform/grid/DBGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QWidget>

namespace search {

QStringList TF_PesquisaGlobal5::operators()
{
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"), QStringLiteral("="),
        QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
}

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent, framework::Controls controls)
    : SearchForm(Generation::Fifth, parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    buildControls(controls, [this] {
        buildSearchControls(operators());
        buildLayout();
        bindHandlers();
    });
}

void TF_PesquisaGlobal5::bindHandlers()
{
    bindSharedHandlers();
    B_Localiza->setOnClick([this](QObject *) { B_LocalizaClick(); });
    app::on(DBGrid1, &QAbstractItemView::doubleClicked, this, &TF_PesquisaGlobal5::DBGrid1DblClick);
    app::on(Word_Search, &QLineEdit::textChanged, this, &TF_PesquisaGlobal5::Word_SearchChange);
    app::on(DBGrid1, &grid::TDBGrid::titleClicked, this, &TF_PesquisaGlobal5::DBGrid1TitleClick);
    // After the grid's own reset, so the columns it hides are the new ones.
    app::on(Query, &db::Query::opened, this, &TF_PesquisaGlobal5::QueryAfterOpen);
}

QVariant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
    search::pgStyle Style, const QString &OrderField)
{
    ensureControls(); // before the query opens: its grid follows it
    Query->close();
    Query->sql() = wrappedStatement(SQL, OrderField);
    const auto closeQuery = qScopeGuard([this] { Query->close(); });
    Query->open();
    const bool wordSearch = Style == pgWordSearch;
    B_Localiza->setVisible(wordSearch);
    Panel1->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
    if (wordSearch)
        setUpColumnList(DefaultField, DefaultOperator);
    setProperty("Tag", wordSearch ? 1 : 0);
    if (app::showModal(*this) != app::ModalResult::OK || Query->isEmpty())
        return {};
    return Query->field(ResultField - 1).value();
}

void TF_PesquisaGlobal5::setUpColumnList(int DefaultField, int DefaultOperator)
{
    const QStringList names = fieldNames();
    ComboBox1->clear();
    ComboBox1->addItems(names);
    qsizetype rowId = -1;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names.at(i).toUpper() == u"ROWID")
            rowId = i;
    selectPosition(ComboBox1, DefaultField);
    if (rowId >= 0)
        ComboBox1->removeItem(int(rowId));
    selectPosition(ComboBox2, DefaultOperator);
}

QString TF_PesquisaGlobal5::Predicado(const QString &operador, const QString &valor) const
{
    return predicado(operador, valor);
}

void TF_PesquisaGlobal5::FormShow()
{
    if (property("Tag").toInt() == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::DBGrid1DblClick()
{
    B_OKClick();
}

void TF_PesquisaGlobal5::Pesquisar1Click()
{
    if (Pesquisar1->isEnabled())
        B_LocalizaClick();
}

void TF_PesquisaGlobal5::Localizar1Click()
{
    B_LocalizaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    searchWithRow();
    singleResultRule();
}

void TF_PesquisaGlobal5::Word_SearchChange()
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5::Word_SearchKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        B_LocalizaClick();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(grid::Column Column)
{
    sortByTitle(Column);
}

void TF_PesquisaGlobal5::QueryAfterOpen()
{
    for (int i = 0; i < Query->fieldCount(); ++i)
        DBGrid1->setColumnHidden(i, Query->field(i).fieldName().toUpper() == u"ROWID");
    DBGrid1->resizeColumnsToContents(); // the titles readable, as the columns are made afresh
}

} // namespace search
