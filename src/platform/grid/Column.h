#pragma once

#include <QMetaType>
#include <QPointer>
#include <QString>

namespace db {
class Query;
}

namespace grid {

class TDBGrid;

// One column of a data grid, as its title-click event hands it over: which grid, which column.
class Column
{
public:
    Column() = default;
    Column(TDBGrid *grid, int index);

    TDBGrid *grid() const;
    int index() const { return m_index; }
    // The field the column shows; empty when the grid's query is closed or has no such column.
    QString fieldName() const;
    // The query behind the grid, or nullptr.
    db::Query *dataSet() const;

private:
    QPointer<TDBGrid> m_grid;
    int m_index = -1;
};

} // namespace grid

Q_DECLARE_METATYPE(grid::Column)
