#include "RowPeek.h"

#include "platform/db/Query.h"

namespace grid {

RowPeek::RowPeek(db::Query &query, int row)
    : m_query(query),
      m_savedRow(query.recNo()),
      m_savedBof(query.bof()),
      m_savedEof(query.eof()),
      m_savedBlocked(query.blockSignals(true))
{
    try {
        if (row != m_savedRow)
            m_query.setRecNo(row);
    } catch (...) {
        m_query.blockSignals(m_savedBlocked);
        throw;
    }
}

RowPeek::~RowPeek()
{
    if (m_query.recNo() != m_savedRow && m_savedRow >= 0)
        m_query.setRecNo(m_savedRow);
    // BOF holds only on the first row and EOF only on the last; stepping off either end sets the
    // flag again without moving.
    if (m_savedEof && !m_query.eof())
        m_query.next();
    if (m_savedBof && !m_query.bof())
        m_query.prior();
    m_query.blockSignals(m_savedBlocked);
}

} // namespace grid
