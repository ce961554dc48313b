#pragma once

class QWidget;

// The yellow background of a control whose input was refused. It goes by itself at the next
// change of the control (text typed, item chosen, button toggled, for a group box any of its
// buttons toggled).
namespace Marking {

void Mark(QWidget* control);
void Unmark(QWidget* control);
bool IsMarked(const QWidget* control);

} // namespace Marking
