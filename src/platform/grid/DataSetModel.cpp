#include "DataSetModel.h"

#include "RowPeek.h"
#include "platform/db/Query.h"

#include <exception>
#include <utility>

namespace grid {

DataSetModel::DataSetModel(QObject *parent) : QAbstractTableModel(parent) { }

void DataSetModel::setQuery(db::Query *query)
{
    if (query == m_query)
        return;
    beginResetModel();
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_query = query;
    if (query) {
        m_connections << connect(query, &db::Query::opened, this, &DataSetModel::reset)
                      << connect(query, &db::Query::closed, this, &DataSetModel::reset)
                      << connect(query, &QObject::destroyed, this, &DataSetModel::reset)
                      << connect(query, &db::Query::currentRowChanged, this, &DataSetModel::currentRowChanged)
                      << connect(query, &db::Query::valueChanged, this, [this](int row, int column) {
                             const QModelIndex changed = index(row, column);
                             Q_EMIT dataChanged(changed, changed);
                         });
    }
    endResetModel();
}

QString DataSetModel::fieldName(int column) const
{
    if (!isOpen() || column < 0 || column >= m_query->fieldCount())
        return {};
    return m_query->field(column).fieldName();
}

void DataSetModel::setCheckColumn(int column)
{
    if (column == m_checkColumn)
        return;
    beginResetModel();
    m_checkColumn = column;
    endResetModel();
}

void DataSetModel::refreshFields()
{
    if (columnCount() == 0)
        return;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

bool DataSetModel::isOpen() const
{
    return m_query && m_query->active();
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !isOpen() ? 0 : m_query->recordCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !isOpen() ? 0 : m_query->fieldCount();
}

bool DataSetModel::isCheckCell(const QModelIndex &index) const
{
    return index.column() == m_checkColumn;
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || !isOpen())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return isCheckCell(index) ? QVariant() : displayText(index);
    case Qt::CheckStateRole:
        return isCheckCell(index) ? checkState(index) : QVariant();
    case Qt::TextAlignmentRole: {
        const db::FieldType type = m_query->field(index.column()).dataType();
        const bool number = type == db::FieldType::Float || type == db::FieldType::Integer;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    default:
        return {};
    }
}

QVariant DataSetModel::displayText(const QModelIndex &index) const
{
    try {
        RowPeek peek(*m_query, index.row());
        return m_query->field(index.column()).displayText();
    } catch (const std::exception &) {
        // A value edited locally that the field's type cannot read: show it as it stands.
        return m_query->valueAt(index.row(), index.column()).toString();
    }
}

QVariant DataSetModel::checkState(const QModelIndex &index) const
{
    const QVariant value = m_query->valueAt(index.row(), index.column());
    const bool ticked = !value.isNull() && value.toDouble() != 0.0;
    return ticked ? Qt::Checked : Qt::Unchecked;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_query->field(section).displayLabel();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.isValid() && isCheckCell(index) && isOpen() && m_query->cachedUpdates())
        result |= Qt::ItemIsUserCheckable;
    return result;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !isCheckCell(index) || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    const bool ticked = value.toInt() == Qt::Checked;
    const bool floating = m_query->field(index.column()).dataType() == db::FieldType::Float;
    const QVariant stored = floating ? QVariant(ticked ? 1.0 : 0.0) : QVariant(qint64(ticked ? 1 : 0));
    try {
        m_query->setValueAt(index.row(), index.column(), stored); // valueChanged tells the views
    } catch (const std::exception &) {
        return false; // not reached: the flags allow ticking only where the query takes edits
    }
    return true;
}

void DataSetModel::reset()
{
    beginResetModel();
    endResetModel();
}

} // namespace grid
