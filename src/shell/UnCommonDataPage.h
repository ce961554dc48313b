#pragma once

#include "commondata/CommonDataLists.h"
#include "commondata/TomFiles.h"

#include <QWidget>

class QScrollArea;
class QToolBar;
class QTreeWidget;

// The page "Gemeinsame Daten": departments, TOM attachments and subcontractors.
class TCommonDataPage final : public QWidget
{
    Q_OBJECT

public:
    enum TList { lstDepartments, lstToms, lstSubcontractors };

    explicit TCommonDataPage(QWidget* parent = nullptr);

    QTreeWidget* List(TList list) const { return FLists[list]; }
    QToolBar* ToolBar(TList list) const { return FToolBars[list]; }
    QScrollArea* ScrollArea() const { return FScroll; }

    void SetDepartments(const QVector<CommonDataLists::TRow>& rows);
    void SetToms(const QVector<TomFiles::TTomEntry>& entries);
    void SetSubcontractors(const QVector<CommonDataLists::TRow>& rows);
    void Clear();

    // A saved record's row. A new one is added; an edited one overwrites the row of the same id
    // (its last column), and nothing changes when the list shows no such row. Either way the list
    // is sorted by its first column and the row selected.
    void ShowSavedRow(TList list, const CommonDataLists::TRow& row, bool isNew);
    // The entry of the list's selected row; empty when none is selected.
    CommonDataLists::TRow SelectedRow(TList list) const;

    // Sorts one list ascending by a column (A-Z case ignored) and remembers the column.
    void SortList(TList list, int column);
    int ColumnToSort() const { return FColumnToSort; }

    // Adds a command to a list's toolbar; with `needsSelection` it is enabled only while an
    // entry of that list is selected.
    void AddCommand(TList list, QAction* action, bool needsSelection);

signals:
    // Double click or Enter on an entry.
    void EntryActivated(TCommonDataPage::TList list);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill(TList list, const QVector<CommonDataLists::TRow>& rows);
    void updateCommands(TList list);

    QScrollArea* FScroll;
    QTreeWidget* FLists[3];
    QToolBar* FToolBars[3];
    QList<QAction*> FSelectionCommands[3];
    int FColumnToSort = 0;
};
