#pragma once

#include "../Driver.h"
#include "../LocalDateTimes.h"
#include "../oracle/Translator.h"

#include <vector>

namespace db::sqlite {

class Statement;

// Reads a stepped statement's rows into a ResultSet, typing each column as Oracle would: by the
// translation's hint, else by the column's declaration, else by the first values read (whole
// numbers widen to real when a later row needs it).
class ResultReader
{
public:
    // `hints` may be null: the statement is not the one giving the translation's answer.
    ResultReader(const Statement &statement, const std::vector<db::oracle::ColumnHint> *hints);

    void readRow();
    // The rows read, with every column typed (Text when no value told).
    ResultSet finish();

private:
    QVariant readValue(int column, int storage);

    const Statement &m_statement;
    ResultSet m_result;
    std::vector<FieldType> m_types;
    std::vector<bool> m_inferred;
    LocalDateTimes m_dates;
};

} // namespace db::sqlite
