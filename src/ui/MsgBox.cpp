/*
 * Shows modal message boxes, one-line input boxes and file or folder pickers, or in test mode
 * answers them from queues. The short message forms all end in Show, which settles buttons and
 * default before it looks at the mode, so a test records what a user would have been offered.
 * Message boxes draw on one queue, input boxes and pickers on another, and both kinds append to
 * the same record. That state is shared by the whole process and outlasts each call, so a test
 * turns the mode on and queues its answers before the tested code asks.
 */
#include "ui/MsgBox.h"

#include "ui/InputFilter.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QQueue>
#include <QScreen>

#include <utility>

namespace MsgBox {

const QString AppTitle = QStringLiteral("DS-GVO - Vellox Verarbeitungverzeichnis");

namespace {

struct TextAnswer {
    QString text;
    bool accepted = true;
};

// Order holds within each queue only: a Button queued after a text still goes to the next message
// box, even if that box comes first.
struct TestState {
    bool on = false;
    QQueue<Button> answers;
    QQueue<TextAnswer> texts;
    QList<Shown> shown;
};

TestState& state()
{
    static TestState s;
    return s;
}

// Read in both directions: to add the Qt buttons, and to turn the clicked one back into a Button.
// A Button without a pair here would not be shown by Show.
const std::pair<Button, QMessageBox::StandardButton> ButtonMap[] = {
    {Ok, QMessageBox::Ok},       {Cancel, QMessageBox::Cancel}, {Yes, QMessageBox::Yes},       {No, QMessageBox::No},
    {Retry, QMessageBox::Retry}, {Abort, QMessageBox::Abort},   {Ignore, QMessageBox::Ignore},
};

// The first button in the platform's layout order is preselected unless the caller says otherwise.
Button firstButton(Buttons buttons)
{
    for (Button b : {Ok, Yes, Abort, Retry, Ignore, No, Cancel}) {
        if (buttons.testFlag(b))
            return b;
    }
    return Ok;
}

// Does not return, so the callers reach dequeue() only with a non-empty queue.
[[noreturn]] void unanswered(const Shown& box)
{
    qFatal("MsgBox: no answer queued for \"%s\": %s", qPrintable(box.caption), qPrintable(box.text));
}

// The answer is returned as queued, whether or not the box offers that button.
Button takeAnswer(const Shown& box)
{
    TestState& s = state();
    s.shown.append(box);
    if (s.answers.isEmpty())
        unanswered(box);
    return s.answers.dequeue();
}

TextAnswer takeText(const Shown& box)
{
    TestState& s = state();
    s.shown.append(box);
    if (s.texts.isEmpty())
        unanswered(box);
    return s.texts.dequeue();
}

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

Button Show(QWidget* parent, const QString& caption, const QString& text, Icon icon, Buttons buttons,
            Button defaultButton)
{
    if (buttons == NoButton)
        buttons = Ok;
    // A default that is not among the buttons is replaced as well: Yes and No with default Cancel
    // preselects Yes.
    if (defaultButton == NoButton || !buttons.testFlag(defaultButton))
        defaultButton = firstButton(buttons);

    if (state().on)
        return takeAnswer({Kind::Message, caption, text, icon, buttons, defaultButton});

    // Messages mark line breaks with CR as the platform's boxes read them; Qt's label wants LF.
    QString shown = text;
    // CR LF pairs go first; otherwise "A\r\nB" would end up with two line breaks.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(toQt(icon), caption, shown, QMessageBox::NoButton, parent);
    for (const auto& [ours, qt] : ButtonMap) {
        if (buttons.testFlag(ours)) {
            QPushButton* button = box.addButton(qt);
            if (ours == defaultButton)
                box.setDefaultButton(button);
        }
    }
    // Escape answers Cancel, No or Ok, in that order, as the platform's boxes do.
    for (Button escape : {Cancel, No, Ok}) {
        // Qt looks the escape button up among those already added, so this follows the loop above.
        // Yes and No give No; Retry, Abort and Ignore match none and leave the choice to Qt.
        if (buttons.testFlag(escape)) {
            for (const auto& [ours, qt] : ButtonMap) {
                if (ours == escape)
                    box.setEscapeButton(qt);
            }
            break;
        }
    }
    box.exec();
    const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    for (const auto& [ours, qt] : ButtonMap) {
        if (qt == clicked)
            return ours;
    }
    // Reached when the box closed without a clicked button from the map, as standardButton() then
    // yields NoButton.
    return buttons.testFlag(Cancel) ? Cancel : (buttons.testFlag(No) ? No : defaultButton);
}

void Information(QWidget* parent, const QString& text)
{
    Show(parent, AppTitle, text, Icon::Information, Ok);
}

void Warning(QWidget* parent, const QString& text)
{
    Show(parent, AppTitle, text, Icon::Warning, Ok);
}

void Error(QWidget* parent, const QString& text)
{
    Show(parent, AppTitle, text, Icon::Error, Ok);
}

bool AskYesNo(QWidget* parent, const QString& text, Icon icon)
{
    return Show(parent, AppTitle, text, icon, Buttons(Yes) | No, No) == Yes;
}

// `value` is both the preset text and the result; a cancelled box leaves it untouched in either
// mode. An accepted empty text still returns true.
bool InputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& value)
{
    // The box has one line: whatever came in (a queued answer of a test, too) keeps no line break.
    const auto oneLine = [](QString text) { return text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')); };
    if (state().on) {
        const TextAnswer answer = takeText({Kind::Input, caption, prompt, Icon::None, {}, NoButton});
        if (answer.accepted)
            value = oneLine(answer.text);
        return answer.accepted;
    }
    const std::unique_ptr<QInputDialog> box = NewInputBox(parent, caption, prompt, value);
    if (box->exec() != QDialog::Accepted)
        return false;
    value = oneLine(box->textValue());
    return true;
}

// The caller owns the box although it also has a parent. It must be destroyed before that parent,
// which would otherwise delete it too.
std::unique_ptr<QInputDialog> NewInputBox(QWidget* parent, const QString& caption, const QString& prompt,
                                          const QString& value)
{
    auto box = std::make_unique<QInputDialog>(parent);
    box->setWindowTitle(caption);
    box->setLabelText(prompt);
    box->setInputMode(QInputDialog::TextInput);
    box->setTextValue(value);
    if (auto* edit = box->findChild<QLineEdit*>())
        InputFilter::OneLine(edit);
    // The title bar adds its icon and buttons to the caption; the prompt sits inside the margins.
    constexpr int MinWidth = 400;
    constexpr int TitleBarExtra = 140;
    constexpr int PromptExtra = 40;
    QFont titleFont = box->font();
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(caption) + TitleBarExtra;
    const int promptWidth = QFontMetrics(box->font()).horizontalAdvance(prompt) + PromptExtra;
    // A caption 300 pixels wide in bold asks for 440, a prompt of 500 for 540, so the box gets
    // 540. The screen then caps it at its available width less 40, but not below 400: an area of
    // 420 gives 400, not 380.
    int width = qMax(MinWidth, qMax(titleWidth, promptWidth));
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        width = qMin(width, qMax(MinWidth, screen->availableGeometry().width() - 40));
    box->resize(width, box->sizeHint().height());
    return box;
}

// In test mode `dir` is recorded as the text of the box, and only the queued text counts:
// `accepted` is not read.
QString OpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    if (state().on)
        return takeText({Kind::OpenFile, caption, dir, Icon::None, {}, NoButton}).text;
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString SaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    if (state().on)
        return takeText({Kind::SaveFile, caption, dir, Icon::None, {}, NoButton}).text;
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString FolderName(QWidget* parent, const QString& caption, const QString& dir)
{
    if (state().on)
        return takeText({Kind::Folder, caption, dir, Icon::None, {}, NoButton}).text;
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

// Switching the mode leaves queues and record as they are; ResetTestState() in turn leaves the
// mode as it is.
void SetTestMode(bool on)
{
    state().on = on;
}

bool TestMode()
{
    return state().on;
}

void QueueAnswer(Button answer)
{
    state().answers.enqueue(answer);
}

void QueueText(const QString& text, bool accepted)
{
    state().texts.enqueue({text, accepted});
}

// Refers to the live list: later boxes appear in it and ClearShown() empties it, so copy it to
// keep a snapshot.
const QList<Shown>& ShownBoxes()
{
    return state().shown;
}

void ClearShown()
{
    state().shown.clear();
}

void ResetTestState()
{
    TestState& s = state();
    s.answers.clear();
    s.texts.clear();
    s.shown.clear();
}

// Counts both queues; a rest after a test means that fewer boxes came up than were answered.
int PendingAnswers()
{
    return state().answers.size() + state().texts.size();
}

} // namespace MsgBox
