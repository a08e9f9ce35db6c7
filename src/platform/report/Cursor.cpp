#include "Cursor.h"

namespace report {

TableCursor::TableCursor(QStringList columns, std::vector<std::vector<QVariant>> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows))
{ }

QVariant TableCursor::value(const QString &column) const
{
    const qsizetype index = m_columns.indexOf(column, 0);
    if (eof() || index < 0 || std::size_t(index) >= m_rows[m_row].size())
        return {};
    return m_rows[m_row][std::size_t(index)];
}

} // namespace report
