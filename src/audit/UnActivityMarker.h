#pragma once

#include <QString>

#include <functional>

class QAbstractItemView;

// The marker of an incomplete activity in an activity grid: a red corner in the cell of its
// number, and the findings as the tool tip of that cell. The grid keeps drawing itself; the
// marker wraps its delegate. What it needs of the grid: the activity's number as the text of
// column 0, and a delegate that is not replaced later.
namespace ActivityMarker {

// `toolTip(number)`: what is missing in activity `number`, empty for a complete one. Asked each
// time a number cell is drawn or hovered; Refresh() after the answers changed.
void Attach(QAbstractItemView* grid, std::function<QString(int number)> toolTip);
void Refresh(QAbstractItemView* grid);

// The number of the activity of a row as column 0 shows it; 0 for none.
int NumberOfRow(const QAbstractItemView* grid, int row);

} // namespace ActivityMarker
