#pragma once

#include <QChar>

class QTableView;
class QWidget;

namespace framework {

class Form;

// What has the focus, as far as Enter is concerned.
enum class EnterTarget { Control, Grid, MultiLineText };

// A grid is a table view, or an editor open inside one; a multi-line text box a plain or rich text
// edit; anything else (no focus at all included) is a plain control.
EnterTarget enterTargetOf(QWidget *focused);

// The Enter rule of the framework's windows, for a typed character on its way to the window's
// focused control. Only Enter ('\r') is handled. In a plain control Enter is cancelled (key set to
// 0: the control never sees it, so nothing beeps) and the focus moves to the next control. In a grid
// the current column moves one to the right, from the last shown back to the first, and the grid
// still gets the Enter. A multi-line text box keeps the Enter (a new line).
void applyEnterRule(Form &window, QChar &key);

// The grid's current column one to the right among its shown columns, wrapping to the first shown
// one; the current row stays. Nothing happens while the grid has no rows or no shown columns.
void stepGridColumn(QTableView &grid);

} // namespace framework
