#pragma once

#include "Cursor.h"

#include <QHash>

namespace db {
class Query;
}

namespace report {

// A cursor over an open query's rows; it moves the query's current row. Columns are found by name
// without regard to case, once each.
class QueryCursor : public Cursor
{
public:
    explicit QueryCursor(db::Query &query);

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString &column) const override;

private:
    db::Query &m_query;
    mutable QHash<QString, int> m_columns;
};

} // namespace report
