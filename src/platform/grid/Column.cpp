#include "Column.h"

#include "DBGrid.h"
#include "DataSetModel.h"

namespace grid {

Column::Column(TDBGrid *grid, int index) : m_grid(grid), m_index(index) { }

TDBGrid *Column::grid() const
{
    return m_grid;
}

QString Column::fieldName() const
{
    return m_grid ? m_grid->dataSetModel()->fieldName(m_index) : QString();
}

db::Query *Column::dataSet() const
{
    return m_grid ? m_grid->dataSet() : nullptr;
}

} // namespace grid
