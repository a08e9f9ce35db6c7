#include "ResultReader.h"

#include "SqliteConnection.h"
#include "Statement.h"

#include <QDateTime>
#include <sqlite3.h>

namespace db::sqlite {

namespace {
FieldType typeFromStorage(int storage)
{
    switch (storage) {
    case SQLITE_INTEGER:
        return FieldType::Integer;
    case SQLITE_FLOAT:
        return FieldType::Float;
    default:
        return FieldType::Text;
    }
}
} // namespace

ResultReader::ResultReader(const Statement &statement, const std::vector<db::oracle::ColumnHint> *hints)
    : m_statement(statement)
{
    const int columnCount = statement.columnCount();
    m_result.returnsRows = columnCount > 0;
    m_types.assign(size_t(columnCount), FieldType::Unknown);
    m_inferred.assign(size_t(columnCount), false);
    for (int c = 0; c < columnCount; ++c) {
        const db::oracle::ColumnHint *hint = hints && size_t(c) < hints->size() ? &(*hints)[size_t(c)] : nullptr;
        if (hint && hint->type != FieldType::Unknown)
            m_types[size_t(c)] = hint->type;
        else if (const QString declared = statement.declaredType(c); !declared.isEmpty())
            m_types[size_t(c)] = typeFromDeclaration(declared);
        const QString name = hint && !hint->name.isEmpty() ? hint->name : statement.columnName(c);
        m_result.columns.push_back({name, m_types[size_t(c)]});
    }
}

void ResultReader::readRow()
{
    std::vector<QVariant> row(m_types.size());
    for (size_t c = 0; c < m_types.size(); ++c) {
        FieldType &type = m_types[c];
        const int storage = m_statement.storageClass(int(c));
        if (type == FieldType::Unknown && storage != SQLITE_NULL) {
            type = typeFromStorage(storage);
            m_inferred[c] = true;
        } else if (m_inferred[c] && type == FieldType::Integer && storage == SQLITE_FLOAT) {
            // An expression's first rows were whole numbers: widen what was read.
            type = FieldType::Float;
            for (auto &earlier : m_result.rows)
                if (!earlier[c].isNull())
                    earlier[c] = earlier[c].toDouble();
        }
        row[c] = readValue(int(c), storage);
    }
    m_result.rows.push_back(std::move(row));
}

QVariant ResultReader::readValue(int column, int storage)
{
    if (storage == SQLITE_NULL)
        return {};
    switch (m_types[size_t(column)]) {
    case FieldType::Float:
        if (storage == SQLITE_TEXT) {
            bool ok = false;
            const double number = m_statement.text(column).toDouble(&ok);
            return ok ? QVariant(number) : QVariant();
        }
        if (storage == SQLITE_INTEGER) {
            // A whole number beyond what a double holds exactly keeps every digit.
            const qint64 whole = m_statement.integer(column);
            if (whole > (qint64(1) << 53) || whole < -(qint64(1) << 53))
                return QVariant(qlonglong(whole));
        }
        return m_statement.real(column);
    case FieldType::Integer:
        return m_statement.integer(column);
    case FieldType::Date:
    case FieldType::DateTime: {
        const QDateTime value = m_dates.fromStoredText(m_statement.text(column));
        return value.isValid() ? QVariant(value) : QVariant();
    }
    case FieldType::Text:
    case FieldType::Unknown:
        break;
    }
    return m_statement.text(column);
}

ResultSet ResultReader::finish()
{
    for (size_t c = 0; c < m_types.size(); ++c)
        m_result.columns[c].type = m_types[c] == FieldType::Unknown ? FieldType::Text : m_types[c];
    return std::move(m_result);
}

} // namespace db::sqlite
