/*
 * Connects a text editor with a toolbar and a context menu that share the same actions. Commands
 * flow from an action to the editor, and the editor's signals and input events flow back through
 * UpdateState, which reads the selection and sets the style and alignment buttons, then through
 * updateEditCommands, which enables or disables the editing commands. The button states are thus
 * only a display of the text under the cursor, never the source of a format. The editor has to
 * exist before the toolbar, as the constructor already connects to it and reads its state.
 */
#include "commondata/UnRichTextToolBar.h"

#include "commondata/RichTextSelection.h"
#include "ui/InputFilter.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QIcon>
#include <QMenu>
#include <QTextEdit>
#include <QToolButton>

using RichTextSelection::TStyle;

namespace {

// Registers two sizes so Qt can pick the one that fits: "edit-cut" loads edit-cut-16.png and
// edit-cut-22.png.
QIcon icon(const QString& name)
{
    QIcon result;
    result.addFile(QStringLiteral(":/icons/%1-16.png").arg(name), QSize(16, 16));
    result.addFile(QStringLiteral(":/icons/%1-22.png").arg(name), QSize(22, 22));
    return result;
}

} // namespace

TRichTextToolBar::TRichTextToolBar(QTextEdit* editor, QWidget* parent)
    : QToolBar(parent)
    , FEditor(editor)
    , FMenu(new QMenu(this))
{
    setObjectName(QStringLiteral("ToolBarRichText"));
    setIconSize(QSize(16, 16));
    FMenu->setObjectName(QStringLiteral("PopupMenuRichText"));

    actCut = addCommand(QStringLiteral("actCut"), QStringLiteral("edit-cut"), QStringLiteral("Ausschneiden"));
    actCopy = addCommand(QStringLiteral("actCopy"), QStringLiteral("edit-copy"), QStringLiteral("Kopieren"));
    actPaste = addCommand(QStringLiteral("actPaste"), QStringLiteral("edit-paste"), QStringLiteral("Einfügen"));
    actDelete = addCommand(QStringLiteral("actDelete"), QStringLiteral("edit-delete"), QStringLiteral("Löschen"));
    addSeparator();
    actBold = addCommand(QStringLiteral("actBold"), QStringLiteral("format-text-bold"), QStringLiteral("Fett"));
    actItalic = addCommand(QStringLiteral("actItalic"), QStringLiteral("format-text-italic"), QStringLiteral("Kursiv"));
    actUnderline = addCommand(QStringLiteral("actUnderline"), QStringLiteral("format-text-underline"),
                              QStringLiteral("Unterstrichen"));
    addSeparator();
    actAlignLeft = addCommand(QStringLiteral("actAlignLeft"), QStringLiteral("format-justify-left"),
                              QStringLiteral("Linksbündig"));
    actAlignCenter = addCommand(QStringLiteral("actAlignCenter"), QStringLiteral("format-justify-center"),
                                QStringLiteral("Zentriert"));
    actAlignRight = addCommand(QStringLiteral("actAlignRight"), QStringLiteral("format-justify-right"),
                               QStringLiteral("Rechtsbündig"));
    addSeparator();
    actUndo = addCommand(QStringLiteral("actUndo"), QStringLiteral("edit-undo"), QStringLiteral("Rückgängig"));
    // Created directly rather than with addCommand, so it appears in the menu but gets no toolbar
    // button.
    actSelectAll = new QAction(icon(QStringLiteral("edit-select-all")), QStringLiteral("Alles markieren"), this);
    actSelectAll->setObjectName(QStringLiteral("actSelectAll"));

    for (QAction* style : {actBold, actItalic, actUnderline})
        style->setCheckable(true);
    FAlignGroup = new QActionGroup(this);
    FAlignGroup->setExclusive(true);
    for (QAction* align : {actAlignLeft, actAlignCenter, actAlignRight}) {
        align->setCheckable(true);
        FAlignGroup->addAction(align);
    }
    actAlignLeft->setChecked(true);

    // The style keys of the platform's rich-text control.
    actBold->setShortcut(QKeySequence::Bold);
    actItalic->setShortcut(QKeySequence::Italic);
    actUnderline->setShortcut(QKeySequence::Underline);
    // An action's shortcut normally works in the whole window, where two such toolbars would make
    // the keys ambiguous. Limited to the widget, it fires only when a widget holding the action
    // has the focus, which is why the actions are also added to the editor.
    for (QAction* style : {actBold, actItalic, actUnderline}) {
        style->setShortcutContext(Qt::WidgetShortcut);
        FEditor->addAction(style);
    }

    FMenu->addAction(actSelectAll);
    FMenu->addSeparator();
    FMenu->addAction(actCut);
    FMenu->addAction(actCopy);
    FMenu->addAction(actPaste);
    FMenu->addSeparator();
    FMenu->addAction(actUndo);

    // The connections use triggered, not toggled: triggered comes from a user's choice, while the
    // setChecked calls in UpdateState emit only toggled. With toggled, moving the caret would
    // write formats into the text.
    connect(actCut, &QAction::triggered, FEditor, &QTextEdit::cut);
    connect(actCopy, &QAction::triggered, FEditor, &QTextEdit::copy);
    connect(actPaste, &QAction::triggered, this, &TRichTextToolBar::paste);
    connect(actDelete, &QAction::triggered, this, &TRichTextToolBar::deleteSelection);
    connect(actUndo, &QAction::triggered, FEditor, &QTextEdit::undo);
    connect(actSelectAll, &QAction::triggered, FEditor, &QTextEdit::selectAll);
    // A toggle acts on the selection as it is, not on the button's new check state.
    connect(actBold, &QAction::triggered, this, [this] { toggleStyle(int(TStyle::stBold)); });
    connect(actItalic, &QAction::triggered, this, [this] { toggleStyle(int(TStyle::stItalic)); });
    connect(actUnderline, &QAction::triggered, this, [this] { toggleStyle(int(TStyle::stUnderline)); });
    connect(actAlignLeft, &QAction::triggered, this, [this] { setAlignment(Qt::AlignLeft); });
    // The editor's alignment takes horizontal flags only, hence AlignHCenter; AlignCenter would
    // include a vertical one.
    connect(actAlignCenter, &QAction::triggered, this, [this] { setAlignment(Qt::AlignHCenter); });
    connect(actAlignRight, &QAction::triggered, this, [this] { setAlignment(Qt::AlignRight); });

    // Replaces the editor's built-in context menu with FMenu.
    FEditor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FEditor, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Refreshed before the menu opens, because a change of the read-only state reaches the
        // toolbar through none of the signals connected below.
        updateEditCommands();
        // A scroll area reports this position in viewport coordinates, so the viewport does the
        // mapping.
        FMenu->exec(FEditor->viewport()->mapToGlobal(pos));
    });

    connect(FEditor, &QTextEdit::cursorPositionChanged, this, &TRichTextToolBar::UpdateState);
    connect(FEditor, &QTextEdit::selectionChanged, this, &TRichTextToolBar::UpdateState);
    connect(FEditor, &QTextEdit::currentCharFormatChanged, this, &TRichTextToolBar::UpdateState);
    connect(FEditor, &QTextEdit::copyAvailable, this, &TRichTextToolBar::updateEditCommands);
    connect(FEditor, &QTextEdit::undoAvailable, this, &TRichTextToolBar::updateEditCommands);
    connect(FEditor, &QTextEdit::textChanged, this, &TRichTextToolBar::updateEditCommands);
    // Paste depends on the clipboard, which can change while the editor itself does not.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TRichTextToolBar::updateEditCommands);
    // Formatting applied to the selection changes no caret position; key and click still do.
    FEditor->installEventFilter(this);
    // Key events arrive at the editor and mouse events at its viewport, so both need the filter.
    FEditor->viewport()->installEventFilter(this);
    UpdateState();
}

// The button takes its name from the action's by replacing the three-letter prefix: "actCut" gives
// "tbtnCut". Names passed here need such a prefix.
QAction* TRichTextToolBar::addCommand(const QString& objectName, const QString& iconName, const QString& text)
{
    QAction* action = addAction(icon(iconName), text);
    action->setObjectName(objectName);
    if (QWidget* button = widgetForAction(action))
        button->setObjectName(QStringLiteral("tbtn") + objectName.mid(3));
    return action;
}

// Only watches: the event goes on to the base class, so the editor still receives it.
bool TRichTextToolBar::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
        UpdateState();
        break;
    default:
        break;
    }
    return QToolBar::eventFilter(watched, event);
}

void TRichTextToolBar::UpdateState()
{
    const QTextCursor cursor = FEditor->textCursor();
    actBold->setChecked(RichTextSelection::Has(cursor, TStyle::stBold));
    actItalic->setChecked(RichTextSelection::Has(cursor, TStyle::stItalic));
    actUnderline->setChecked(RichTextSelection::Has(cursor, TStyle::stUnderline));
    // Checking one alignment is enough, as the exclusive group clears the other two.
    switch (RichTextSelection::Alignment(cursor)) {
    case RichText::TAlign::alCenter:
        actAlignCenter->setChecked(true);
        break;
    case RichText::TAlign::alRight:
        actAlignRight->setChecked(true);
        break;
    case RichText::TAlign::alLeft:
        actAlignLeft->setChecked(true);
        break;
    case RichText::TAlign::alOther:
        // Justified text: none of the three.
        FAlignGroup->setExclusive(false);
        for (QAction* align : FAlignGroup->actions())
            align->setChecked(false);
        // Exclusive again, or the next alignment chosen would leave the previous one checked
        // beside it.
        FAlignGroup->setExclusive(true);
        break;
    }
    updateEditCommands();
}

// A read-only editor with a selection offers Copy but not Cut, Delete, Paste or Undo; a writable
// one without a selection offers Paste and Undo where there is something to paste or undo.
void TRichTextToolBar::updateEditCommands()
{
    const bool selected = FEditor->textCursor().hasSelection();
    const bool writable = !FEditor->isReadOnly();
    actCut->setEnabled(selected && writable);
    actCopy->setEnabled(selected);
    actDelete->setEnabled(selected && writable);
    actPaste->setEnabled(writable && FEditor->canPaste());
    actUndo->setEnabled(writable && FEditor->document()->isUndoAvailable());
}

// The style comes as an int holding a TStyle value, since the class declaration does not know that
// type. On bold text `has` is true, so a format with bold off is merged, and the other properties
// of the text stay. Without a selection the change applies to what is typed next.
void TRichTextToolBar::toggleStyle(int style)
{
    const auto which = static_cast<TStyle>(style);
    const bool has = RichTextSelection::Has(FEditor->textCursor(), which);
    FEditor->mergeCurrentCharFormat(RichTextSelection::StyleFormat(which, !has));
    // The click has already flipped the button; this sets it to what the text really has.
    UpdateState();
}

// Acts on whole paragraphs, those touched by the selection or the one holding the caret.
void TRichTextToolBar::setAlignment(Qt::Alignment alignment)
{
    FEditor->setAlignment(alignment);
    UpdateState();
}

// Goes through the input filter instead of the editor's own paste slot, so the field's
// restrictions apply.
void TRichTextToolBar::paste()
{
    InputFilter::Paste(FEditor);
    UpdateState();
}

// Leaves the clipboard alone, unlike Cut, and does nothing without a selection. A cursor can
// change even a read-only editor, so it is the disabled action that protects such text.
void TRichTextToolBar::deleteSelection()
{
    QTextCursor cursor = FEditor->textCursor();
    cursor.removeSelectedText();
    // textCursor() returned a copy, so the caret is placed by handing the cursor back.
    FEditor->setTextCursor(cursor);
    UpdateState();
}
