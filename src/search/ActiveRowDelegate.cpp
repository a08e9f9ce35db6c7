#include "ActiveRowDelegate.h"

#include <QPainter>
#include <QTableView>

namespace search {

ActiveRowDelegate::ActiveRowDelegate(QTableView *view) : QStyledItemDelegate(view), m_view(view) { }

QColor ActiveRowDelegate::rowColour(const QModelIndex &index) const
{
    const QString flag
        = m_flagColumn >= 0 ? index.siblingAtColumn(m_flagColumn).data(Qt::DisplayRole).toString() : QString();
    return flag != u"1" && m_flagFilterShown ? QColor(Qt::red) : QColor(Qt::black);
}

void ActiveRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell(option);
    const bool focusedRow = index.row() == m_view->currentIndex().row();
    const QColor background = focusedRow ? selectedBackground() : option.palette.color(QPalette::Base);
    const QColor text = focusedRow ? QColor(Qt::white) : rowColour(index);
    cell.state &= ~QStyle::State_Selected;
    cell.palette.setColor(QPalette::Text, text);
    cell.palette.setColor(QPalette::HighlightedText, text);
    painter->fillRect(option.rect, background);
    cell.backgroundBrush = background;
    QStyledItemDelegate::paint(painter, cell, index);
}

} // namespace search
