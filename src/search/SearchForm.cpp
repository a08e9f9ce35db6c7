#include "SearchForm.h"

#include "KeyRouting.h"
#include "SearchParts.h"
#include "framework/SpeedButton.h"
#include "framework/TitleSort.h"
#include "platform/app/Abort.h"
#include "platform/app/Cursor.h"
#include "platform/app/Guard.h"
#include "platform/app/ModalResult.h"
#include "platform/db/Query.h"
#include "platform/grid/DBGrid.h"
#include "session/DatabaseName.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

namespace search {

SearchForm::SearchForm(Generation generation, QWidget *parent) : framework::Form(parent), m_generation(generation)
{
    Query = new db::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
    Query->setDatabaseName(session::kDatabaseName);
}

void SearchForm::buildSearchControls(const QStringList &operators)
{
    DBGrid1 = new grid::TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(Query);
    QFont boldTitles = DBGrid1->horizontalHeader()->font();
    boldTitles.setBold(true);
    DBGrid1->horizontalHeader()->setFont(boldTitles);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // One text line per row, as a data grid shows its records.
    DBGrid1->setWordWrap(false);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    // Columns fitted to the rows in view, not to thousands of rows read for it.
    DBGrid1->verticalHeader()->setResizeContentsPrecision(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(operators);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));

    // The menus' keys are shown in the menus; the window routes the keys themselves (keyAction).
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = menuItem(PopupMenu1, QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar"), Qt::Key_F3);
    PopupMenu1->addSeparator();
    OK1 = menuItem(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), Qt::Key_Return);
    Cancela1 = menuItem(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"), Qt::Key_Escape);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = menuItem(PopupMenu2, QStringLiteral("Localizar1"), QStringLiteral("Localizar"), Qt::Key_Return);

    app::on(DBGrid1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    app::on(Word_Search, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { PopupMenu2->popup(Word_Search->mapToGlobal(at)); });
}

void SearchForm::buildToolBar(int width, int height)
{
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(width, height);
    setContextMenuPolicy(Qt::CustomContextMenu);
    app::on(this, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { PopupMenu1->popup(mapToGlobal(at)); });

    Panel_ToolBar = okCancelToolBar(this, B_OK, B_Cancela);
}

void SearchForm::bindSharedHandlers()
{
    B_OK->setOnClick([this](QObject *) { B_OKClick(); });
    B_Cancela->setOnClick([this](QObject *) { B_CancelaClick(); });
    app::on(OK1, &QAction::triggered, this, &SearchForm::OK1Click);
    app::on(Cancela1, &QAction::triggered, this, &SearchForm::Cancela1Click);
    // Through the virtual call: each dialog's own handler.
    app::on(Pesquisar1, &QAction::triggered, this, [this] { Pesquisar1Click(); });
    app::on(Localizar1, &QAction::triggered, this, [this] { Localizar1Click(); });
}

void SearchForm::B_OKClick()
{
    app::endModal(*this, app::ModalResult::OK);
}

void SearchForm::B_CancelaClick()
{
    app::endModal(*this, app::ModalResult::Cancel);
}

void SearchForm::OK1Click()
{
    B_OKClick();
}

void SearchForm::Cancela1Click()
{
    B_CancelaClick();
}

void SearchForm::singleResultRule()
{
    if (Query->isEmpty())
        return;
    Query->first();
    if (Query->recordCount() >= 2)
        app::silentAbort(); // the list stays on its first row for the user to choose
    B_OKClick();
}

CaseMode SearchForm::caseMode() const
{
    if (RadioMinuscula->isChecked())
        return CaseMode::Lower;
    if (RadioIdentico->isChecked())
        return CaseMode::Identical;
    return CaseMode::Upper;
}

void SearchForm::searchWithRow()
{
    const app::ScopedCursor wait(app::Cursor::SQLWait);
    const CaseMode mode = caseMode();
    const QString condition = columnExpression(mode, ComboBox1->currentText()) + QLatin1Char(' ')
        + predicado(ComboBox2->currentText(), caseValue(mode, Word_Search->text()));
    Query->close(); // a changed statement is a closed query
    setSearchCondition(Query->sql(), condition);
    Query->open();
}

void SearchForm::sortByTitle(const grid::Column &column)
{
    const app::ScopedCursor wait(app::Cursor::SQLWait);
    const QString fieldName = column.fieldName();
    if (fieldName.isEmpty())
        return; // a closed query has no titles to sort by
    Query->close();
    framework::orderStatementBy(Query->sql(), fieldName);
    Query->open();
}

QStringList SearchForm::fieldNames() const
{
    QStringList names;
    for (int i = 0; i < Query->fieldCount(); ++i)
        names << Query->field(i).fieldName();
    return names;
}

void SearchForm::selectPosition(QComboBox *list, int position)
{
    list->setCurrentIndex(position >= 1 && position <= list->count() ? position - 1 : -1);
}

bool SearchForm::wordSearchMode() const
{
    return Pesquisar1->isEnabled();
}

void SearchForm::keyPressEvent(QKeyEvent *event)
{
    const KeyHandlers handlers{[this] { Pesquisar1Click(); }, [this] { Localizar1Click(); }, [this] { OK1Click(); },
        [this] { Cancela1Click(); }};
    const FocusPlace place = focusPlaceOf(focusWidget(), Word_Search, DBGrid1, Panel1);
    if (!routeKey(event, m_generation, place, wordSearchMode(), handlers))
        framework::Form::keyPressEvent(event);
}

} // namespace search
