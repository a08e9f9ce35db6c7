#pragma once

#include "platform/grid/Column.h"

#include <QString>

namespace search {

// The statement with its ordering replaced by one column: s is the SQL as one text, its lines ended
// by CR LF. Returns the head, the condition after the first "where" and " order by " with the quoted
// field name and the direction, ascending unless s already orders by that field ascending; no
// ordering when the old ordering is exactly the quoted field name.
QString orderedByColumn(const QString &s, const QString &fieldName);

// Re-sorts any data grid over a query by a column, toggling ascending and descending. A statement
// the database refuses shows "Erro no filtro!", puts the previous statement back and ends silently.
void OrdenaGridPorColuna(const grid::Column &column);

} // namespace search
