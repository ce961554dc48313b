#pragma once

#include <QString>
#include <QVector>

// Rules of the main window that need no window: which dialog a start or a client switch opens,
// the grid geometry and shading.
namespace ShellRules {

enum class TStartupDialog { None, NewClient, Assistant, Evaluation };

// The start-up timer's choice, first that applies.
TStartupDialog StartupDialog(bool clientExists, bool respHasActivities, bool todoExists, bool evalOnStartup);
// After a client was loaded (not during the splash screen).
TStartupDialog ClientDialog(bool respHasActivities, bool todoExists, bool evalOnStartup);

// Column widths of an activity grid: column 0 is 23 pixels, the hidden columns 0, the others
// share the client width less 33 pixels.
QVector<int> ColumnWidths(int clientWidth, int columnCount, int hiddenColumn);

// The header row's height after a paint pass that measured `need` pixels of wrapped text.
int HeaderHeight(int current, int need);
constexpr int MinDataRowHeight = 50;

// Whether an unselected data cell of `column` gets the shading colour.
bool IsShadedColumn(int column, bool column2Visible);

} // namespace ShellRules
