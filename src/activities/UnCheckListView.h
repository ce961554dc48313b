#pragma once

#include "activities/ActivityLists.h"

#include <QTreeWidget>

// A list of the activity editors: a check box in front of every row, read-only texts, whole
// rows selected, the selection visible also without the focus. Column 0 is the caption; the
// further columns hold flags ("x" or empty) or texts. A click on a column header sorts the
// list by that column unless the list keeps its order.
class TCheckListView final : public QTreeWidget
{
    Q_OBJECT

public:
    TCheckListView(const QString& objectName, const QStringList& headers, int flagCount, bool multiSelect,
                   bool sortable, QWidget* parent = nullptr);

    int FlagCount() const { return FFlagCount; }
    bool IsSortable() const { return FSortable; }
    int ColumnToSort() const { return FColumnToSort; }

    // Replaces all rows.
    void SetList(const TCheckList& list);
    // Every row with its tick.
    TCheckList List() const;
    QStringList Captions() const;
    // Ticks the entries of a stored list text ("entry;flag;...;|"); a known caption takes the
    // stored flags, an unknown one is appended ticked.
    // Ticks the entries of a list read back from a file, as TickStored does with their text.
    void TickList(const TCheckList& stored);
    void TickStored(const QString& stored);
    // Ticks the rows whose `column` holds one of the stored numbers ("2|5|"); unknown numbers
    // are skipped.
    void TickById(const QString& stored, int column);

    // Appends a row; with `select` it becomes the only selected row and the current one.
    QTreeWidgetItem* AddEntry(const TListEntry& entry, bool select);
    // Stable, letter case ignored; the selection stays.
    void SortBy(int column);

    // The first selected row in list order, or null.
    QTreeWidgetItem* SelectedItem() const;
    QList<QTreeWidgetItem*> SelectedItemsInOrder() const;
    QStringList Columns(const QTreeWidgetItem* item) const;
    void SetColumns(QTreeWidgetItem* item, const QStringList& columns);
    // Scrolls so that `item` lies 17 pixels below the top of the list.
    void ScrollToNewRow(QTreeWidgetItem* item);

signals:
    void InsertPressed();
    void DeletePressed();
    void EnterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void updateGeometries() override;

private:
    int FFlagCount;
    int FScrollSlack = 0; // room below the last row, so that a new last row can reach the top
    bool FSortable;
    int FColumnToSort = 0;
};
