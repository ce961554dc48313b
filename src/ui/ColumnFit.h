#pragma once

class QTreeView;

// Column widths of report-style lists.
namespace ColumnFit {

// Every column as wide as its header and texts need; `column` also takes the width the list has
// to spare, so that no other column (an "ID", say) stretches and no caption is cut while the list
// is wide enough. Kept up to date as rows change and the list is resized; a list too narrow for
// its texts scrolls sideways.
void TakeSpare(QTreeView* view, int column);

} // namespace ColumnFit
