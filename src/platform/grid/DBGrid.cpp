#include "DBGrid.h"

#include "DataSetModel.h"
#include "platform/db/Query.h"

#include <QHeaderView>

namespace grid {

TDBGrid::TDBGrid(QWidget *parent) : QTableView(parent), m_model(new DataSetModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    // Fitting columns to their contents reads the first rows only, about a screenful: measuring a
    // thousand texts each time a search reopens the query costs more than the search itself.
    horizontalHeader()->setResizeContentsPrecision(kContentRowsMeasured);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int section) { Q_EMIT titleClicked(column(section)); });
    connect(m_model, &DataSetModel::currentRowChanged, this, &TDBGrid::followQueryRow);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (dataSet())
            followQueryRow(dataSet()->recNo());
    });
}

void TDBGrid::setDataSet(db::Query *query)
{
    m_model->setQuery(query);
}

db::Query *TDBGrid::dataSet() const
{
    return m_model->query();
}

void TDBGrid::followQueryRow(int row)
{
    if (row < 0 || row >= m_model->rowCount() || currentIndex().row() == row)
        return;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(m_model->index(row, column));
}

void TDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    db::Query *query = dataSet();
    if (query && query->active() && current.isValid() && current.row() != query->recNo())
        query->setRecNo(current.row());
}

} // namespace grid
