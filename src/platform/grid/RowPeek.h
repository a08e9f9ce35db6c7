#pragma once

namespace db {
class Query;
}

namespace grid {

// Stands the query on another row for the length of a scope, so its fields read that row, and puts
// everything back when the scope ends: the row, the BOF/EOF flags, and nobody is told of the visit
// (the query's signals are blocked meanwhile). A grid reads its cells through the fields this way,
// so a cell shows exactly the text the field itself gives.
class RowPeek
{
public:
    RowPeek(db::Query &query, int row);
    ~RowPeek();
    RowPeek(const RowPeek &) = delete;
    RowPeek &operator=(const RowPeek &) = delete;

private:
    db::Query &m_query;
    int m_savedRow;
    bool m_savedBof;
    bool m_savedEof;
    bool m_savedBlocked;
};

} // namespace grid
