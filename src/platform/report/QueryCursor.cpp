#include "QueryCursor.h"

#include "platform/db/Query.h"

namespace report {

QueryCursor::QueryCursor(db::Query &query) : m_query(query) { }

void QueryCursor::first()
{
    m_query.first();
}

void QueryCursor::next()
{
    m_query.next();
}

bool QueryCursor::eof() const
{
    return !m_query.active() || m_query.eof();
}

QVariant QueryCursor::value(const QString &column) const
{
    auto it = m_columns.constFind(column);
    if (it == m_columns.cend()) {
        db::Field *field = m_query.findField(column);
        it = m_columns.insert(column, field ? field->index() : -1);
    }
    if (*it < 0 || eof())
        return {};
    return m_query.field(*it).value();
}

} // namespace report
