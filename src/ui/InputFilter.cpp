#include "ui/InputFilter.h"

#include "storage/Common.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

namespace {

// One per field, a child of the field, holding its rules.
class TFieldFilter final : public QObject
{
public:
    enum class TMode { None, Allow, Forbid };

    static TFieldFilter* For(QWidget* field)
    {
        for (QObject* child : field->children()) {
            if (auto* existing = dynamic_cast<TFieldFilter*>(child))
                return existing;
        }
        return new TFieldFilter(field);
    }

    void SetChars(TMode mode, const QString& typed, const QString& pasted)
    {
        FMode = mode;
        FTyped = typed;
        FPasted = pasted.isEmpty() ? typed : pasted;
    }

    void SetMaxLength(int length)
    {
        FMaxLength = length;
        enforceMaxLength();
    }

    void SetOnExit(std::function<QString(const QString&)> clean) { FOnExit = std::move(clean); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            return keyPress(static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease:
            if (FPastePending) {
                FPastePending = false;
                clean(true);
            }
            break;
        case QEvent::ContextMenu:
            if (FMode != TMode::None) {
                contextMenu(watched, static_cast<QContextMenuEvent*>(event));
                return true;
            }
            break;
        case QEvent::Drop:
        case QEvent::InputMethod:
            cleanLater();
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
                cleanLater();
            break;
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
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
    explicit TFieldFilter(QWidget* field)
        : QObject(field)
        , FField(field)
        , FLine(qobject_cast<QLineEdit*>(field))
        , FPlain(qobject_cast<QPlainTextEdit*>(field))
        , FRich(qobject_cast<QTextEdit*>(field))
    {
        field->installEventFilter(this);
        if (FPlain) {
            FPlain->viewport()->installEventFilter(this);
            connect(FPlain, &QPlainTextEdit::textChanged, this, &TFieldFilter::enforceMaxLength);
        } else if (FRich) {
            FRich->viewport()->installEventFilter(this);
            connect(FRich, &QTextEdit::textChanged, this, &TFieldFilter::enforceMaxLength);
        }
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
        for (const QChar c : text) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                return false;
        }
        return true;
    }

    bool keyPress(QKeyEvent* key)
    {
        if (key->matches(QKeySequence::Paste)) {
            FPastePending = FMode != TMode::None;
            return false;
        }
        if (!isTyping(key))
            return false;
        const QString typed = key->text();
        if (FMode == TMode::Allow && TrimEx(typed, FTyped) != typed)
            return true;
        if (FMode == TMode::Forbid && TrimExBlacklist(typed, FTyped) != typed)
            return true;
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
        menu->exec(event->globalPos());
        delete menu;
        clean(false);
    }

    void cleanLater()
    {
        if (FMode != TMode::None)
            QTimer::singleShot(0, this, [this] { clean(false); });
    }

    QString cleaned(const QString& value) const
    {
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
        const QString before = text();
        const QString after = cleaned(before);
        if (after != before)
            setText(after);
        else if (caretToEnd)
            moveCaretToEnd();
    }

    void enforceMaxLength()
    {
        if (FMaxLength < 0 || FLine || FBusy)
            return;
        const QString value = text();
        if (value.size() <= FMaxLength)
            return;
        FBusy = true;
        QTextCursor cursor = FPlain ? FPlain->textCursor() : FRich->textCursor();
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
    QLineEdit* FLine;
    QPlainTextEdit* FPlain;
    QTextEdit* FRich;
    TMode FMode = TMode::None;
    QString FTyped;
    QString FPasted;
    int FMaxLength = -1;
    std::function<QString(const QString&)> FOnExit;
    bool FPastePending = false;
    bool FBusy = false;
};

} // namespace

namespace InputFilter {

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

void CleanOnExit(QWidget* edit, std::function<QString(const QString&)> clean)
{
    TFieldFilter::For(edit)->SetOnExit(std::move(clean));
}

void TrimOnExit(QWidget* edit)
{
    CleanOnExit(edit, [](const QString& text) { return text.trimmed(); });
}

} // namespace InputFilter

namespace Marking {
namespace {

const QColor MarkColor(255, 255, 0);

// Child of a marked control: its colours before the marking, and the connections that end it.
class TMark final : public QObject
{
public:
    explicit TMark(QWidget* control)
        : QObject(control)
        , FControl(control)
        , FPalette(control->palette())
        , FAutoFill(control->autoFillBackground())
    {
        QPalette yellow = FPalette;
        yellow.setColor(QPalette::Base, MarkColor);
        yellow.setColor(QPalette::Window, MarkColor);
        yellow.setColor(QPalette::Button, MarkColor);
        control->setPalette(yellow);
        control->setAutoFillBackground(true);
        watch(control);
    }

    void Restore()
    {
        // A change may arrive again before this object is gone; the control may be marked anew.
        if (FDone)
            return;
        FDone = true;
        FControl->setPalette(FPalette);
        FControl->setAutoFillBackground(FAutoFill);
        deleteLater();
        setParent(nullptr);
    }

private:
    void watch(QWidget* control)
    {
        const auto reset = [this] { Restore(); };
        if (auto* line = qobject_cast<QLineEdit*>(control))
            connect(line, &QLineEdit::textChanged, this, reset);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
            connect(plain, &QPlainTextEdit::textChanged, this, reset);
        else if (auto* rich = qobject_cast<QTextEdit*>(control))
            connect(rich, &QTextEdit::textChanged, this, reset);
        else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, reset);
            connect(combo, &QComboBox::editTextChanged, this, reset);
        } else if (auto* button = qobject_cast<QAbstractButton*>(control))
            connect(button, &QAbstractButton::toggled, this, reset);
        else if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
            connect(view, &QAbstractItemView::clicked, this, reset);
            if (view->selectionModel())
                connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, reset);
        } else if (qobject_cast<QGroupBox*>(control)) {
            for (QAbstractButton* child : control->findChildren<QAbstractButton*>())
                connect(child, &QAbstractButton::toggled, this, reset);
        }
    }

    QWidget* FControl;
    QPalette FPalette;
    bool FAutoFill;
    bool FDone = false;
};

TMark* markOf(const QWidget* control)
{
    if (!control)
        return nullptr;
    for (QObject* child : control->children()) {
        if (auto* mark = dynamic_cast<TMark*>(child))
            return mark;
    }
    return nullptr;
}

} // namespace

void Mark(QWidget* control)
{
    if (control && !markOf(control))
        new TMark(control);
}

void Unmark(QWidget* control)
{
    if (TMark* mark = markOf(control))
        mark->Restore();
}

bool IsMarked(const QWidget* control)
{
    return markOf(control) != nullptr;
}

} // namespace Marking
