#include "activities/UnCheckListView.h"

#include "commondata/CommonDataLists.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

TCheckListView::TCheckListView(const QString& objectName, const QStringList& headers, int flagCount,
                               bool multiSelect, bool sortable, QWidget* parent)
    : QTreeWidget(parent)
    , FFlagCount(flagCount)
    , FSortable(sortable)
{
    setObjectName(objectName);
    setColumnCount(headers.size());
    setHeaderLabels(headers);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    header()->setStretchLastSection(headers.size() == 1);
    if (headers.size() > 1) {
        header()->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c < headers.size(); ++c)
            header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
    header()->setSectionsClickable(sortable);
    if (sortable)
        connect(header(), &QHeaderView::sectionClicked, this, &TCheckListView::SortBy);

    // The selection stays visible when the list loses the focus.
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);
}

void TCheckListView::SetList(const TCheckList& list)
{
    clear();
    for (const TListEntry& entry : list.Items)
        AddEntry(entry, false);
}

TCheckList TCheckListView::List() const
{
    TCheckList list;
    list.FlagCount = FFlagCount;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = topLevelItem(i);
        TListEntry entry;
        entry.Caption = item->text(0);
        entry.Columns = Columns(item);
        entry.Checked = item->checkState(0) == Qt::Checked;
        list.Items << entry;
    }
    return list;
}

QStringList TCheckListView::Captions() const
{
    QStringList captions;
    for (int i = 0; i < topLevelItemCount(); ++i)
        captions << topLevelItem(i)->text(0);
    return captions;
}

void TCheckListView::TickStored(const QString& stored)
{
    TCheckList list = List();
    LoadCheckedData(stored, list, ActivityLists::EntrySeparator, ActivityLists::FlagSeparator);
    SetList(list);
}

void TCheckListView::TickList(const TCheckList& stored)
{
    TickStored(GetListViewCheckedData(stored, false, ActivityLists::EntrySeparator, ActivityLists::FlagSeparator));
}

void TCheckListView::TickById(const QString& stored, int column)
{
    TCheckList list = List();
    CheckById(stored, list, column, ActivityLists::EntrySeparator);
    SetList(list);
}

QTreeWidgetItem* TCheckListView::AddEntry(const TListEntry& entry, bool select)
{
    auto* item = new QTreeWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setText(0, entry.Caption);
    item->setCheckState(0, entry.Checked ? Qt::Checked : Qt::Unchecked);
    addTopLevelItem(item);
    SetColumns(item, entry.Columns);
    if (select) {
        clearSelection();
        setCurrentItem(item);
        item->setSelected(true);
    }
    return item;
}

void TCheckListView::SortBy(int column)
{
    FColumnToSort = column;
    QTreeWidgetItem* current = currentItem();
    const QList<QTreeWidgetItem*> selected = selectedItems();
    QList<QTreeWidgetItem*> items;
    while (topLevelItemCount() > 0)
        items << takeTopLevelItem(0);
    std::stable_sort(items.begin(), items.end(), [column](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return CommonDataLists::LessAZ(a->text(column), b->text(column));
    });
    addTopLevelItems(items);
    if (current)
        setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* item : selected)
        item->setSelected(true);
}

QTreeWidgetItem* TCheckListView::SelectedItem() const
{
    const QList<QTreeWidgetItem*> items = SelectedItemsInOrder();
    return items.isEmpty() ? nullptr : items.first();
}

QList<QTreeWidgetItem*> TCheckListView::SelectedItemsInOrder() const
{
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (topLevelItem(i)->isSelected())
            items << topLevelItem(i);
    }
    return items;
}

QStringList TCheckListView::Columns(const QTreeWidgetItem* item) const
{
    QStringList columns;
    for (int c = 1; c < columnCount(); ++c)
        columns << item->text(c);
    return columns;
}

void TCheckListView::SetColumns(QTreeWidgetItem* item, const QStringList& columns)
{
    for (int c = 1; c < columnCount(); ++c) {
        item->setText(c, columns.value(c - 1));
        if (c <= FFlagCount)
            item->setTextAlignment(c, Qt::AlignCenter);
    }
}

void TCheckListView::ScrollToNewRow(QTreeWidgetItem* item)
{
    scrollToItem(item, QAbstractItemView::PositionAtTop);
    const int top = visualItemRect(item).top();
    verticalScrollBar()->setValue(verticalScrollBar()->value() + top - 17);
}

void TCheckListView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Insert:
        emit InsertPressed();
        return;
    case Qt::Key_Delete:
        emit DeletePressed();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit EnterPressed();
        return;
    default:
        QTreeWidget::keyPressEvent(event);
    }
}
