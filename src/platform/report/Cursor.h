#pragma once

// What the bands read their rows through: forward navigation and a value by column name.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace report {

class Cursor
{
public:
    virtual ~Cursor() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // Null QVariant for a null value or a column the rows do not have.
    virtual QVariant value(const QString &column) const = 0;
};

// Rows held in memory; for designs fed by code, and for tests.
class TableCursor : public Cursor
{
public:
    TableCursor(QStringList columns, std::vector<std::vector<QVariant>> rows);

    void first() override { m_row = 0; }
    void next() override { ++m_row; }
    bool eof() const override { return m_row >= m_rows.size(); }
    QVariant value(const QString &column) const override;

private:
    QStringList m_columns;
    std::vector<std::vector<QVariant>> m_rows;
    std::size_t m_row = 0;
};

} // namespace report
