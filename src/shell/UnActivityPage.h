#pragma once

#include <QWidget>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolBar;
class TActivityGrid;

// The page "Verantwortlicher" or "Auftragsverarbeitung": the client's master data for that side,
// the page's commands and the activity grid.
class TActivityPage final : public QWidget
{
    Q_OBJECT

public:
    TActivityPage(bool processor, QWidget* parent = nullptr);

    bool IsProcessor() const { return FProcessor; }
    TActivityGrid* Grid() const { return FGrid; }
    QToolBar* ToolBar() const { return FToolBar; }
    QMenu* PopupMenu() const { return FPopup; }

    // The three address fields: name and address, representative, data protection officer.
    void SetAddressFields(const QString& data, const QString& agent, const QString& privacyOfficer);

    // Adds a command to the toolbar and the grid's pop-up menu. Commands that need a selected
    // data row are enabled only while one is selected. With a `dropDown` menu the toolbar button
    // gets an arrow that opens it.
    void AddCommand(QAction* action, bool needsSelectedRow, QMenu* dropDown = nullptr);

    // While someone else works in the client, the commands named in `writing` stay disabled.
    void SetWritable(bool writable, const QStringList& writing);

signals:
    void DeleteRequested();
    void EditRequested();
    void NewRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateCommands(int selectedRow);
    void setField(int index, const QString& text);

    bool FProcessor;
    QLabel* FPicture;
    QLabel* FLabels[3];
    QPlainTextEdit* FFields[3];
    QToolBar* FToolBar;
    QMenu* FPopup;
    TActivityGrid* FGrid;
    QList<QAction*> FRowCommands;
    bool FWritable = true;
    QStringList FWriting;
    QAction* FDelete;
    QAction* FEdit;
};
