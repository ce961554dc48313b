#pragma once

#include "activities/EditorRules.h"

#include <QString>

class QLabel;
class QPlainTextEdit;
class QWidget;

// Controls the activity editors build many of.
namespace EditorFields {

// A multi-line field: at most `maxLength` characters, no "%", ";" or "|" (typed or pasted),
// trimmed on leaving, vertical scroll bar; grey (button face) while disabled.
QPlainTextEdit* MakeMemo(const QString& name, QWidget* parent, int lines = 4,
                         int maxLength = EditorRules::MemoMaxLength);
// The text of a multi-line field as it is stored: lines end with CR LF.
QString MemoText(const QPlainTextEdit* memo);
// A wrapped text; "¶" is a line break.
QLabel* MakeText(const QString& name, const QString& text, QWidget* parent);
// The widgets one below the other in a container of `parent`, without margins.
QWidget* Stack(QWidget* parent, const QList<QWidget*>& widgets);
// Disabled controls show the button face colour where they are normally white.
void GreyWhenDisabled(QWidget* control);

} // namespace EditorFields
