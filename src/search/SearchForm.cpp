#include "SearchForm.h"

#include "framework/TitleSort.h"
#include "platform/app/Cursor.h"
#include "platform/app/Guard.h"
#include "platform/db/Query.h"
#include "platform/grid/DBGrid.h"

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
    Query->setDatabaseName(QStringLiteral("Data_Base"));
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

QAction *SearchForm::menuItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &key)
{
    auto *item = menu->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(key);
    item->setShortcutContext(Qt::WidgetShortcut); // live only inside the open menu
    return item;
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

FocusPlace SearchForm::focusPlace() const
{
    const QWidget *focused = focusWidget();
    if (!focused)
        return FocusPlace::Elsewhere;
    if (focused == Word_Search)
        return FocusPlace::SearchBox;
    if (DBGrid1->isAncestorOf(focused) || focused == DBGrid1)
        return FocusPlace::Grid;
    if (Panel1->isAncestorOf(focused))
        return FocusPlace::SearchRow;
    return FocusPlace::Elsewhere;
}

void SearchForm::keyPressEvent(QKeyEvent *event)
{
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const KeyAction action
        = modifiers ? KeyAction::None : keyAction(m_generation, focusPlace(), event->key(), wordSearchMode());
    if (action == KeyAction::None) {
        framework::Form::keyPressEvent(event);
        return;
    }
    event->accept();
    app::guard([&] { runKeyAction(action); });
}

} // namespace search
