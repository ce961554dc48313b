#pragma once

class QWidget;

// The yellow background of a control whose input was refused. It stays until the user answers in
// that control: text changed, item chosen, button toggled, for a group box any of its buttons
// toggled, for a list a click or a key in it or a row ticked, added or removed. A list that only
// takes the focus and with it a current row (the dialog active again after the message) keeps it.
namespace Marking {

void Mark(QWidget* control);
void Unmark(QWidget* control);
bool IsMarked(const QWidget* control);

} // namespace Marking
