#pragma once

#include <QToolBar>

class QAction;
class QActionGroup;
class QMenu;
class QTextEdit;

// The formatting toolbar and context menu of the TOM editors: cut, copy, paste, delete, bold,
// italic, underline, the three alignments as one radio group, undo and (menu) select all.
// After every key and click in the text the style and alignment buttons show the selection.
// A paste through these commands is cleaned by the field's input filter, if it has one.
class TRichTextToolBar final : public QToolBar
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TRichTextToolBar)

public:
    TRichTextToolBar(QTextEdit* editor, QWidget* parent = nullptr);

    QMenu* ContextMenu() const { return FMenu; }
    // Brings the buttons in line with the selection; the editor's changes call it themselves.
    void UpdateState();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addCommand(const QString& objectName, const QString& icon, const QString& text);
    void toggleStyle(int style);
    void setAlignment(Qt::Alignment alignment);
    void paste();
    void deleteSelection();
    void updateEditCommands();

    QTextEdit* FEditor;
    QMenu* FMenu;
    QAction* actCut;
    QAction* actCopy;
    QAction* actPaste;
    QAction* actDelete;
    QAction* actBold;
    QAction* actItalic;
    QAction* actUnderline;
    QActionGroup* FAlignGroup;
    QAction* actAlignLeft;
    QAction* actAlignCenter;
    QAction* actAlignRight;
    QAction* actUndo;
    QAction* actSelectAll;
};
