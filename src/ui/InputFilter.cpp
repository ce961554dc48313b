#include "ui/InputFilter.h"

#include "storage/Common.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

namespace {

// Each line break (CR LF, CR or LF) of text for a single line becomes one blank, so that the
// lines of a pasted text stay apart as words. `caret`, when given, follows the text before it.
QString breaksToBlanks(const QString& value, int* caret = nullptr)
{
    QString kept;
    kept.reserve(value.size());
    int removedBefore = 0;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\r') && i + 1 < value.size() && value.at(i + 1) == QLatin1Char('\n')) {
            if (caret && i + 1 < *caret)
                ++removedBefore;
            ++i;
        }
        kept += c == QLatin1Char('\r') || c == QLatin1Char('\n') ? QChar(QLatin1Char(' ')) : c;
    }
    if (caret)
        *caret -= removedBefore;
    return kept;
}

// One per field, a child of the field, holding its rules.
class TFieldFilter final : public QObject
{
public:
    enum class TMode { None, Allow, Forbid };

    static TFieldFilter* Find(QWidget* field)
    {
        // The class has no Q_OBJECT macro, so qobject_cast cannot find it. The filter is a direct
        // child of its field, which makes this search enough.
        for (QObject* child : field->children()) {
            if (auto* existing = dynamic_cast<TFieldFilter*>(child))
                return existing;
        }
        return nullptr;
    }

    static TFieldFilter* For(QWidget* field)
    {
        TFieldFilter* existing = Find(field);
        return existing ? existing : new TFieldFilter(field);
    }

    void SetChars(TMode mode, const QString& typed, const QString& pasted)
    {
        // An empty `pasted` means that pastes follow the same list as typing.
        FMode = mode;
        FTyped = typed;
        FPasted = pasted.isEmpty() ? typed : pasted;
    }

    void SetMaxLength(int length)
    {
        // Text already in the field is cut to the new limit at once.
        FMaxLength = length;
        enforceMaxLength();
    }

    void SetOnExit(std::function<QString(const QString&)> clean) { FOnExit = std::move(clean); }

    // The paste command of a toolbar or of the field's own context menu.
    void Paste()
    {
        // Forgets earlier changes, so that in a rich-text field only this paste is cleaned.
        markStart();
        if (FLine)
            FLine->paste();
        else if (FPlain)
            FPlain->paste();
        else if (FRich)
            FRich->paste();
        clean(false);
    }

    void SetNoLineBreaks() { FNoLineBreaks = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            return keyPress(static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease:
            // The key press was passed on and the field has pasted by now, so the text can be
            // cleaned; the caret goes to the end.
            if (FPastePending) {
                FPastePending = false;
                clean(true);
            }
            break;
        case QEvent::ContextMenu:
            // A drop-down's text field has no menu of its own; it is not given one here. A field
            // with a menu of its own pastes through InputFilter::Paste.
            if (FMode != TMode::None && !FCombo && FField->contextMenuPolicy() == Qt::DefaultContextMenu) {
                // The menu is shown from here so that cleaning can follow it; returning true keeps
                // the field from opening a second one.
                contextMenu(watched, static_cast<QContextMenuEvent*>(event));
                return true;
            }
            break;
        case QEvent::Drop:
        case QEvent::InputMethod:
            // The filter sees the event before the field does, so the new text is not there yet
            // and cleaning has to wait.
            markStart();
            cleanLater();
            break;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
                markStart();
            break;
        // Where a middle click pastes the selection (X11), the text goes in on release: the press
        // sets the mark and the release orders the cleaning.
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
                cleanLater();
            break;
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // A drop-down's line edit is watched too, so only the field itself counts. An opened
            // popup or a switch to another window is not taken as leaving the field.
            if (watched == FField && FOnExit && reason != Qt::PopupFocusReason
                && reason != Qt::ActiveWindowFocusReason) {
                const QString before = text();
                const QString after = FOnExit(before);
                if (after != before)
                    setText(after);
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    // At most one of FLine, FPlain and FRich is set; an editable drop-down is handled through its
    // line edit. A drop-down that is not editable has none of them, and text() is then empty.
    explicit TFieldFilter(QWidget* field)
        : QObject(field)
        , FField(field)
        , FCombo(qobject_cast<QComboBox*>(field))
        , FLine(FCombo ? FCombo->lineEdit() : qobject_cast<QLineEdit*>(field))
        , FPlain(qobject_cast<QPlainTextEdit*>(field))
        , FRich(qobject_cast<QTextEdit*>(field))
    {
        field->installEventFilter(this);
        // Queued: the line edit reports the edited text once more (textChanged) after this
        // signal, and those listening (an input box's value) are to get the cleaned text last.
        if (FLine)
            connect(FLine, &QLineEdit::textEdited, this, &TFieldFilter::dropLineBreaks, Qt::QueuedConnection);
        if (FCombo && FLine) {
            // Keys and the focus arrive at the drop-down, which hands them on to its line edit
            // directly; drops and mouse pastes arrive at the line edit.
            FLine->installEventFilter(this);
        } else if (FPlain) {
            // Mouse and drop events of a scroll area arrive at its viewport, keys and the focus at
            // the field itself.
            FPlain->viewport()->installEventFilter(this);
            connect(FPlain, &QPlainTextEdit::textChanged, this, &TFieldFilter::enforceMaxLength);
        } else if (FRich) {
            FRich->viewport()->installEventFilter(this);
            connect(FRich, &QTextEdit::textChanged, this, &TFieldFilter::enforceMaxLength);
            // noteChange follows the document the field has now, so a document set later would go
            // unnoticed.
            connect(FRich->document(), &QTextDocument::contentsChange, this, &TFieldFilter::noteChange);
        }
    }

    // A single line keeps no line break of pasted or dropped text; the caret stays where it was.
    void dropLineBreaks()
    {
        const QString value = FLine->text();
        if (!value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n')))
            return;
        int caret = FLine->cursorPosition();
        FLine->setText(breaksToBlanks(value, &caret));
        FLine->setCursorPosition(caret);
    }

    static bool isTyping(const QKeyEvent* key)
    {
        const Qt::KeyboardModifiers mods = key->modifiers();
        // Ctrl shortcuts may carry their letter as text; AltGr (Ctrl+Alt on some systems) types.
        if ((mods & (Qt::ControlModifier | Qt::MetaModifier)) && !(mods & Qt::AltModifier))
            return false;
        const QString text = key->text();
        if (text.isEmpty())
            return false;
        // Backspace, Tab, Return and Delete carry control characters as their text. They do not
        // count as typing, so the character lists leave them alone.
        for (const QChar c : text) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                return false;
        }
        return true;
    }

    bool keyPress(QKeyEvent* key)
    {
        // The paste itself is left to the field. Cleaning follows on the next key release, and
        // only when a character rule is set.
        if (key->matches(QKeySequence::Paste)) {
            FPastePending = FMode != TMode::None;
            markStart();
            return false;
        }
        // This comes before isTyping(), which would let Return through because its text is a
        // control character.
        if (FNoLineBreaks && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            return true;
        if (!isTyping(key))
            return false;
        const QString typed = key->text();
        // A key is refused when filtering its text would change it.
        if (FMode == TMode::Allow && TrimEx(typed, FTyped) != typed)
            return true;
        if (FMode == TMode::Forbid && TrimExBlacklist(typed, FTyped) != typed)
            return true;
        // The selection is replaced by the typed text and so does not count. With a limit of 10
        // and 10 characters, a key is refused, but with 3 of them selected 10 - 3 + 1 = 8 fits.
        if (FMaxLength >= 0 && !FLine && text().size() - selectedLength() + typed.size() > FMaxLength)
            return true;
        return false;
    }

    void contextMenu(QObject* watched, QContextMenuEvent* event)
    {
        QPointer<QMenu> menu;
        if (FLine)
            menu = FLine->createStandardContextMenu();
        else if (FPlain)
            menu = FPlain->createStandardContextMenu(watched == FField ? QPoint() : event->pos());
        else if (FRich)
            menu = FRich->createStandardContextMenu(watched == FField ? QPoint() : event->pos());
        if (!menu)
            return;
        // A paste from the menu happens inside exec(), so the mark is set before it and the
        // cleaning comes after it.
        markStart();
        menu->exec(event->globalPos());
        delete menu;
        clean(false);
    }

    void cleanLater()
    {
        // The zero timer fires after the field has handled the current event. With `this` as its
        // context, the call is dropped when the filter is destroyed along with its field.
        if (FMode != TMode::None)
            QTimer::singleShot(0, this, [this] { clean(false); });
    }

    QString cleaned(QString value) const
    {
        // Before the field's own rule: a list that allows no line break would join the lines.
        if (FLine)
            value = breaksToBlanks(value);
        switch (FMode) {
        case TMode::Allow:
            return TrimEx(value, FPasted);
        case TMode::Forbid:
            return TrimExBlacklist(value, FTyped);
        case TMode::None:
            break;
        }
        return value;
    }

    // After a paste: the whole text cut down to what may be pasted. `caretToEnd` puts the caret
    // at the end even when nothing had to go.
    void clean(bool caretToEnd)
    {
        if (FMode == TMode::None)
            return;
        // Rich text ignores `caretToEnd`, as its caret is to stay where it is.
        if (FRich) {
            cleanRich();
            return;
        }
        const QString before = text();
        const QString after = cleaned(before);
        if (after != before)
            setText(after);
        else if (caretToEnd)
            moveCaretToEnd();
    }

    // A rich-text field holds a formatted document that may contain any character (a generated
    // text, a loaded file): only what came in since markStart() is cleaned, character by
    // character, so that formatting and caret stay.
    void markStart()
    {
        FChangedFrom = -1;
        FChangedTo = -1;
    }

    void noteChange(int position, int removed, int added)
    {
        // The first change since the mark sets the range, with FChangedTo just behind the last new
        // character.
        if (FChangedFrom < 0) {
            FChangedFrom = position;
            FChangedTo = position + added;
            return;
        }
        // A change that starts at or before the end shifts that end. After 5 to 8, replacing 1
        // character at 6 by 4 gives max(6, 8 - 1) + 4 = 11.
        if (position <= FChangedTo)
            FChangedTo = qMax(position, FChangedTo - removed) + added;
        // The range only grows outwards, so two separate changes also take in the text between
        // them. After 5 to 8, adding 2 characters at 12 gives 5 to 14.
        FChangedFrom = qMin(FChangedFrom, position);
        FChangedTo = qMax(FChangedTo, position + added);
    }

    void cleanRich()
    {
        if (FChangedFrom < 0)
            return;
        QTextDocument* document = FRich->document();
        // The last character is the document's final paragraph mark.
        const int from = qMax(0, FChangedFrom);
        const int to = qMin(FChangedTo, document->characterCount() - 1);
        markStart();
        QTextCursor cursor(document);
        bool editing = false;
        // Keeps enforceMaxLength from cutting the text when the removals below emit textChanged.
        FBusy = true;
        // Going backwards, a removal does not shift the positions still to be checked.
        for (int pos = to - 1; pos >= from; --pos) {
            // The document stores line breaks and fixed spaces as special characters. They are
            // checked as "\n" and " ", so the lists need only name those.
            QChar c = document->characterAt(pos);
            if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
                c = QLatin1Char('\n');
            else if (c == QChar::Nbsp)
                c = QLatin1Char(' ');
            if (!cleaned(QString(c)).isEmpty())
                continue;
            // The edit block opens at the first removal, so all removals form one undo step and a
            // paste with nothing to remove adds none.
            if (!editing) {
                cursor.beginEditBlock();
                editing = true;
            }
            cursor.setPosition(pos);
            cursor.setPosition(pos + 1, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        if (editing)
            cursor.endEditBlock();
        FBusy = false;
        // The removals have reported themselves to noteChange as well, so that range is dropped.
        markStart();
    }

    void enforceMaxLength()
    {
        // Line edits are left out here, as in keyPress(). FBusy stops the call that the removal
        // below causes through textChanged.
        if (FMaxLength < 0 || FLine || FBusy)
            return;
        const QString value = text();
        if (value.size() <= FMaxLength)
            return;
        FBusy = true;
        QTextCursor cursor = FPlain ? FPlain->textCursor() : FRich->textCursor();
        // With a limit of 5, "abcdefgh" gets "fgh" selected and removed, so the start of the text
        // is what stays.
        cursor.setPosition(FMaxLength);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        FBusy = false;
    }

    QString text() const
    {
        if (FLine)
            return FLine->text();
        if (FPlain)
            return FPlain->toPlainText();
        return FRich ? FRich->toPlainText() : QString();
    }

    int selectedLength() const
    {
        if (FLine)
            return FLine->selectedText().size();
        if (FPlain)
            return FPlain->textCursor().selectedText().size();
        return FRich ? FRich->textCursor().selectedText().size() : 0;
    }

    void setText(const QString& value)
    {
        if (FLine)
            FLine->setText(value);
        else if (FPlain)
            FPlain->setPlainText(value);
        else if (FRich)
            FRich->setPlainText(value);
        // setPlainText() leaves the caret at the start, so it is moved for every kind of field.
        moveCaretToEnd();
    }

    void moveCaretToEnd()
    {
        if (FLine)
            FLine->end(false);
        else if (FPlain)
            FPlain->moveCursor(QTextCursor::End);
        else if (FRich)
            FRich->moveCursor(QTextCursor::End);
    }

    QWidget* FField;
    QComboBox* FCombo;
    QLineEdit* FLine;
    QPlainTextEdit* FPlain;
    QTextEdit* FRich;
    TMode FMode = TMode::None;
    // The permitted characters in mode Allow, the refused ones in mode Forbid.
    QString FTyped;
    QString FPasted;
    // -1 means no limit.
    int FMaxLength = -1;
    std::function<QString(const QString&)> FOnExit;
    // Set by the paste key while a character rule exists, cleared by the next key release.
    bool FPastePending = false;
    bool FNoLineBreaks = false;
    // True while the filter itself edits the document.
    bool FBusy = false;
    int FChangedFrom = -1; // rich-text fields: what changed since markStart()
    int FChangedTo = -1;
};

} // namespace

namespace {

// Installed on the application object, so it sees the events of other objects before they do. It
// only attaches a filter and returns false, so that polishing goes on as usual.
class TOneLineRule final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every widget is polished before it first shows; a spin box's own field takes digits only.
        if (event->type() == QEvent::Polish) {
            auto* line = qobject_cast<QLineEdit*>(watched);
            if (line && !qobject_cast<QAbstractSpinBox*>(line->parentWidget()))
                InputFilter::OneLine(line);
        }
        return false;
    }
};

} // namespace

namespace InputFilter {

void OneLine(QLineEdit* edit)
{
    // Creating the filter is enough, as its constructor connects dropLineBreaks. An existing
    // filter keeps its rules, so repeated calls do no harm.
    TFieldFilter::For(edit);
}

void KeepLineEditsOnOneLine()
{
    // The QPointer becomes null when the application object deletes the rule, so a later
    // application object can get a new one. While the rule lives, further calls do nothing.
    static QPointer<TOneLineRule> rule;
    if (rule || !qApp)
        return;
    rule = new TOneLineRule(qApp);
    qApp->installEventFilter(rule);
}

void Allow(QLineEdit* edit, const QString& allowed, const QString& pasteAllowed)
{
    TFieldFilter::For(edit)->SetChars(TFieldFilter::TMode::Allow, allowed, pasteAllowed);
}

void Allow(QPlainTextEdit* edit, const QString& allowed, const QString& pasteAllowed)
{
    TFieldFilter::For(edit)->SetChars(TFieldFilter::TMode::Allow, allowed, pasteAllowed);
}

void Allow(QTextEdit* edit, const QString& allowed, const QString& pasteAllowed)
{
    TFieldFilter::For(edit)->SetChars(TFieldFilter::TMode::Allow, allowed, pasteAllowed);
}

void Allow(QComboBox* combo, const QString& allowed, const QString& pasteAllowed)
{
    // The rules hang on the drop-down. Its line edit may also have a filter of its own from
    // TOneLineRule, which without rules only drops line breaks.
    TFieldFilter::For(combo)->SetChars(TFieldFilter::TMode::Allow, allowed, pasteAllowed);
}

void Forbid(QLineEdit* edit, const QString& forbidden)
{
    TFieldFilter::For(edit)->SetChars(TFieldFilter::TMode::Forbid, forbidden, forbidden);
}

void Forbid(QPlainTextEdit* edit, const QString& forbidden)
{
    TFieldFilter::For(edit)->SetChars(TFieldFilter::TMode::Forbid, forbidden, forbidden);
}

void Forbid(QTextEdit* edit, const QString& forbidden)
{
    TFieldFilter::For(edit)->SetChars(TFieldFilter::TMode::Forbid, forbidden, forbidden);
}

void SetMaxLength(QPlainTextEdit* edit, int length)
{
    TFieldFilter::For(edit)->SetMaxLength(length);
}

void SetMaxLength(QTextEdit* edit, int length)
{
    TFieldFilter::For(edit)->SetMaxLength(length);
}

void Paste(QWidget* edit)
{
    // Find() instead of For(), so that pasting does not create a filter; without one there is
    // nothing to clean and the field pastes directly.
    if (TFieldFilter* filter = TFieldFilter::Find(edit)) {
        filter->Paste();
    } else if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        line->paste();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(edit)) {
        plain->paste();
    } else if (auto* rich = qobject_cast<QTextEdit*>(edit)) {
        rich->paste();
    }
}

void NoLineBreaks(QPlainTextEdit* edit)
{
    TFieldFilter::For(edit)->SetNoLineBreaks();
}

void CleanOnExit(QWidget* edit, std::function<QString(const QString&)> clean)
{
    // A field has one exit function, so a second call replaces the first.
    TFieldFilter::For(edit)->SetOnExit(std::move(clean));
}

void TrimOnExit(QWidget* edit)
{
    // This takes the place of a function set earlier through CleanOnExit. "  a b " becomes "a b",
    // since only the ends are trimmed.
    CleanOnExit(edit, [](const QString& text) { return text.trimmed(); });
}

} // namespace InputFilter
