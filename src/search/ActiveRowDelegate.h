#pragma once

#include <QStyledItemDelegate>

class QTableView;

namespace search {

// Paints the multi-selection grid's rows: the focused row white on dark blue; the others black, or
// red when the flag filter is on and the row's flag column does not read "1".
class ActiveRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ActiveRowDelegate(QTableView *view);

    void setFlagColumn(int column) { m_flagColumn = column; }
    void setFlagFilterShown(bool shown) { m_flagFilterShown = shown; }

    static QColor selectedBackground() { return QColor(0x0A, 0x24, 0x6A); }
    // The text colour of a row that is not the focused one.
    QColor rowColour(const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QTableView *m_view;
    int m_flagColumn = -1;
    bool m_flagFilterShown = false;
};

} // namespace search
