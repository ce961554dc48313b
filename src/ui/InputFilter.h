#pragma once

#include <QString>

#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

// The input rules of the program's text fields, one implementation configured per field:
// - typed characters are checked against an allowed list or a forbidden list; refused keys
//   are dropped, control keys (backspace, Ctrl+C/V/X, Enter, arrows) pass;
// - pasted text (Ctrl+V or Shift+Insert when the key is released, the context menu, drag and
//   drop, middle click, input methods) is cleaned the same way, with TrimEx/TrimExBlacklist;
//   after a paste by key the caret goes to the end of the text;
// - an optional maximum length, also for multi-line fields;
// - a clean-up when the field loses the focus (trimming by default).
// Text set by the program (loading a file) is not touched.
// Single-line fields never take a line break: each break (CR LF, CR or LF) of whatever comes in
// (paste, drop, input methods) becomes one blank, with or without further rules.
namespace InputFilter {

// Turns each line break of text that comes into `edit` into one blank, as every filtered
// single-line field does.
void OneLine(QLineEdit* edit);
// Gives every line edit of the application (dialogs, input boxes, drop-downs) that rule once it
// is first shown; call once after the application is created.
void KeepLineEditsOnOneLine();

// Only characters of `allowed` can be typed; pasted text is cut down to the characters of
// `pasteAllowed` (or of `allowed` when empty).
void Allow(QLineEdit* edit, const QString& allowed, const QString& pasteAllowed = QString());
void Allow(QPlainTextEdit* edit, const QString& allowed, const QString& pasteAllowed = QString());
void Allow(QTextEdit* edit, const QString& allowed, const QString& pasteAllowed = QString());
// Editable drop-downs: the rules apply to their text, which the drop-down edits in place of its
// line edit (keys reach the drop-down first). Choosing a list entry is not filtered.
void Allow(QComboBox* combo, const QString& allowed, const QString& pasteAllowed = QString());

// Characters of `forbidden` cannot be typed and are removed from pasted text.
void Forbid(QLineEdit* edit, const QString& forbidden);
void Forbid(QPlainTextEdit* edit, const QString& forbidden);
void Forbid(QTextEdit* edit, const QString& forbidden);

// Pastes the clipboard into the field (QLineEdit, QPlainTextEdit or QTextEdit), cleaned as a
// paste by key: for the paste command of a toolbar or of a context menu of the field's own (a
// field whose context menu policy is not the default keeps its menu). In rich-text fields only
// the pasted text is cleaned, character by character, so that formatting and caret stay.
void Paste(QWidget* edit);

// At most `length` characters (multi-line fields; single-line fields use setMaxLength).
void SetMaxLength(QPlainTextEdit* edit, int length);
void SetMaxLength(QTextEdit* edit, int length);

// A multi-line field that holds one paragraph: Enter and Return insert no line break (and do
// not reach the dialog's default button either).
void NoLineBreaks(QPlainTextEdit* edit);

// When the field (QLineEdit, editable QComboBox, QPlainTextEdit or QTextEdit) loses the focus to
// another control, its text is replaced by clean(text) if that differs.
void CleanOnExit(QWidget* edit, std::function<QString(const QString&)> clean);
// The usual clean-up on leaving: blanks and line breaks trimmed at both ends.
void TrimOnExit(QWidget* edit);

} // namespace InputFilter
