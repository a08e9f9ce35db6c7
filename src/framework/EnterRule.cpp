#include "EnterRule.h"

#include "Form.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <algorithm>
#include <vector>

namespace framework {

namespace {

constexpr QChar enterKey(u'\r');

QTableView *gridOf(QWidget *focused)
{
    for (QWidget *widget = focused; widget && !widget->isWindow(); widget = widget->parentWidget())
        if (auto *grid = qobject_cast<QTableView *>(widget))
            return grid;
    return nullptr;
}

std::vector<int> shownColumns(const QTableView &grid)
{
    const QHeaderView *header = grid.horizontalHeader();
    std::vector<int> shown;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            shown.push_back(logical);
    }
    return shown;
}

} // namespace

EnterTarget enterTargetOf(QWidget *focused)
{
    if (qobject_cast<QPlainTextEdit *>(focused) || qobject_cast<QTextEdit *>(focused))
        return EnterTarget::MultiLineText;
    if (gridOf(focused))
        return EnterTarget::Grid;
    return EnterTarget::Control;
}

void stepGridColumn(QTableView &grid)
{
    const QAbstractItemModel *model = grid.model();
    const std::vector<int> shown = shownColumns(grid);
    if (!model || shown.empty() || model->rowCount(grid.rootIndex()) == 0)
        return;
    const QModelIndex current = grid.currentIndex();
    const auto at = std::find(shown.begin(), shown.end(), current.column());
    const int next = (at == shown.end() || at + 1 == shown.end()) ? shown.front() : *(at + 1);
    const int row = current.isValid() ? current.row() : 0;
    grid.setCurrentIndex(model->index(row, next, grid.rootIndex()));
}

void applyEnterRule(Form &window, QChar &key)
{
    if (key != enterKey)
        return;
    QWidget *focused = window.focusWidget();
    switch (enterTargetOf(focused)) {
    case EnterTarget::Control:
        key = QChar();
        window.selectNextControl();
        break;
    case EnterTarget::Grid:
        stepGridColumn(*gridOf(focused));
        break;
    case EnterTarget::MultiLineText:
        break;
    }
}

} // namespace framework
