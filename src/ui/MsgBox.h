#pragma once

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QInputDialog;
class QWidget;

// Every message box, input box and file or folder picker of the program goes through here.
// In test mode nothing is shown: each call takes the next queued answer and is recorded, and a
// call with no queued answer aborts the test run instead of waiting for a click.
namespace MsgBox {

// The caption of the program's message boxes.
extern const QString AppTitle;

enum class Icon { None, Information, Warning, Error, Question };

enum Button {
    NoButton = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    Retry = 0x10,
    Abort = 0x20,
    Ignore = 0x40,
};
Q_DECLARE_FLAGS(Buttons, Button)

// The general form; the default button is preselected (NoButton: the first of `buttons`).
Button Show(QWidget* parent, const QString& caption, const QString& text, Icon icon, Buttons buttons,
            Button defaultButton = NoButton);

// The forms the program uses most, all with AppTitle as caption.
void Information(QWidget* parent, const QString& text);
void Warning(QWidget* parent, const QString& text);
void Error(QWidget* parent, const QString& text);
// Yes/No with No preselected.
bool AskYesNo(QWidget* parent, const QString& text, Icon icon = Icon::Question);

// Input box of one line (an answer keeps no CR or LF); returns false when cancelled.
bool InputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& value);
// The input box InputQuery shows, not yet shown: one line (line breaks of pasted text are
// dropped), wide enough for its caption and prompt and at least 400 pixels.
std::unique_ptr<QInputDialog> NewInputBox(QWidget* parent, const QString& caption, const QString& prompt,
                                          const QString& value);

// Pickers; an empty result means cancelled.
QString OpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
QString SaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
QString FolderName(QWidget* parent, const QString& caption, const QString& dir);

// ---- test mode ----
enum class Kind { Message, Input, OpenFile, SaveFile, Folder };

struct Shown {
    Kind kind = Kind::Message;
    QString caption;
    QString text;
    Icon icon = Icon::None;
    Buttons buttons;
    Button defaultButton = NoButton;
};

void SetTestMode(bool on);
bool TestMode();
// Answers for the next message boxes, in order.
void QueueAnswer(Button answer);
// Answers for the next input boxes or pickers, in order: the text entered or the path chosen
// (an empty text for a picker, or `accepted` false for an input box, means cancelled).
void QueueText(const QString& text, bool accepted = true);
// Everything shown since the last ClearShown(), oldest first.
const QList<Shown>& ShownBoxes();
void ClearShown();
// Forget queued answers and shown boxes.
void ResetTestState();
int PendingAnswers();

} // namespace MsgBox

Q_DECLARE_OPERATORS_FOR_FLAGS(MsgBox::Buttons)
