#pragma once

#include "platform/db/Query.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace grid {

// The table model of every grid of the plug-in: one column per field of a query, one row per held
// row. Titles are the fields' display labels and cells the fields' display texts, so a grid shows
// what a report of the same fields would print. The model resets when the query opens or closes and
// passes the query's current row on (currentRowChanged), so a grid can follow it.
//
// One column may be a check column (the multi-selection tick): it shows a check box for a value
// that is not zero and, with the query's cached updates on, writes 1 or 0 into the local copy of the
// rows when the box is ticked or unticked. Every other cell is read-only.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetModel(QObject *parent = nullptr);

    void setQuery(db::Query *query);
    db::Query *query() const { return m_query; }

    // The field a column shows; empty when there is no such column.
    QString fieldName(int column) const;

    // -1 for none (the default).
    void setCheckColumn(int column);
    int checkColumn() const { return m_checkColumn; }

    // Titles or display formats changed while the query stayed open: show them again.
    void refreshFields();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
    void currentRowChanged(int row);

private:
    bool isOpen() const;
    bool isCheckCell(const QModelIndex &index) const;
    QVariant displayText(const QModelIndex &index) const;
    QVariant checkState(const QModelIndex &index) const;
    void reset();

    QPointer<db::Query> m_query;
    QList<QMetaObject::Connection> m_connections;
    int m_checkColumn = -1;
};

} // namespace grid
