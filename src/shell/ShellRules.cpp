/*
 * Pure functions of their arguments, holding no state: two choose the dialog to open, the others
 * compute grid widths, header height and shading.
 */
#include "shell/ShellRules.h"

#include <cmath>

namespace ShellRules {

TStartupDialog StartupDialog(bool clientExists, bool respHasActivities, bool todoExists, bool evalOnStartup)
{
    if (!clientExists)
        return TStartupDialog::NewClient;
    if (!respHasActivities || todoExists)
        return TStartupDialog::Assistant;
    if (evalOnStartup)
        return TStartupDialog::Evaluation;
    return TStartupDialog::None;
}

// Gives the same answer as StartupDialog does for an existing client.
TStartupDialog ClientDialog(bool respHasActivities, bool todoExists, bool evalOnStartup)
{
    if (respHasActivities && !todoExists)
        return evalOnStartup ? TStartupDialog::Evaluation : TStartupDialog::None;
    return TStartupDialog::Assistant;
}

QVector<int> ColumnWidths(int clientWidth, int columnCount, int hiddenColumn)
{
    QVector<int> widths(columnCount, 0);
    if (columnCount == 0)
        return widths;
    widths[0] = 23;
    const int k = (hiddenColumn > 0 && hiddenColumn < columnCount) ? 2 : 1;
    // Column 0 and a hidden column take no share. With width 1033, 10 columns and column 2 hidden,
    // (1033 - 23 - 10) / 8 gives 125 each.
    const int divisor = columnCount - k;
    // Round half to even, as the original arithmetic did.
    const int width = divisor > 0 ? int(std::nearbyint(double(clientWidth - widths[0] - 10) / divisor)) : 0;
    for (int c = 1; c < columnCount; ++c)
        widths[c] = (c == hiddenColumn) ? 0 : qMax(0, width);
    return widths;
}

int HeaderHeight(int current, int need)
{
    if (current >= need)
        return current;
    // Four pixels of padding, capped at 80: 75 gives 79, 90 gives 80.
    return need >= 76 ? 80 : need + 4;
}

bool IsShadedColumn(int column, bool column2Visible)
{
    if (column <= 1)
        return false;
    // Shading starts at the first visible column after column 1 and then alternates: 2, 4, 6, 8 or
    // 3, 5, 7, 9.
    return column2Visible ? column % 2 == 0 : (column >= 3 && column % 2 == 1);
}

} // namespace ShellRules
