#pragma once

#include "Column.h"

#include <QTableView>

namespace db {
class Query;
}

namespace grid {

class DataSetModel;

// The data grid: a table view over a DataSetModel whose current row and the query's current row
// stay in step both ways. A click on a column title is the grid's title-click event.
class TDBGrid : public QTableView
{
    Q_OBJECT
public:
    explicit TDBGrid(QWidget *parent = nullptr);

    // Rows whose texts size a column fitted to its contents.
    static constexpr int kContentRowsMeasured = 50;

    void setDataSet(db::Query *query);
    db::Query *dataSet() const;
    DataSetModel *dataSetModel() const { return m_model; }

    Column column(int index) { return Column(this, index); }

Q_SIGNALS:
    void titleClicked(grid::Column column);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void followQueryRow(int row);

    DataSetModel *m_model;
};

} // namespace grid
