/*
 * A tree widget used as a flat list with a check box in front of its rows, plus a header that
 * breaks flag headings over several lines. Rows enter through SetList or AddEntry and leave
 * through List, so the items themselves hold the data and no second copy has to be kept in step.
 * The Tick methods take the rows out as a TCheckList, let the storage functions mark it and put it
 * back. Sorting moves the existing items, whereas SetList deletes them and builds new ones.
 * FScrollSlack links ScrollToNewRow, which sets it, with updateGeometries, which adds it to the
 * scroll range.
 */
#include "activities/UnCheckListView.h"

#include "storage/Common.h"
#include "ui/ColumnFit.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyleOptionHeader>

#include <algorithm>

namespace {

// The header of a list with flag columns: a flag heading of two words ("Individual Software")
// stands on two lines, so that the flags stay narrow and the captions get the width.
class TFlagHeader final : public QHeaderView
{
public:
    TFlagHeader(int flagCount, QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent)
        , FFlagCount(flagCount)
    {
        // As a tree view's own header.
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

protected:
    // The style measures the text of the option, so a heading already broken into lines asks only
    // for the width of its longest line.
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        if (!isFlag(logicalIndex))
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        QStyleOptionHeader option = optionFor(logicalIndex, QRect());
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    }

    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        if (!isFlag(logicalIndex)) {
            QHeaderView::paintSection(painter, rect, logicalIndex);
            return;
        }
        const QStyleOptionHeader option = optionFor(logicalIndex, rect);
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
    }

private:
    // Column 0 is the caption, so with FFlagCount 3 the flags are columns 1 to 3 and column 4 is
    // an ordinary one. The model is tested because optionFor reads the heading from it.
    bool isFlag(int logicalIndex) const { return model() && logicalIndex >= 1 && logicalIndex <= FFlagCount; }

    // Measuring and painting both take their option from here. If only one of them changed the
    // text, the drawn heading would no longer fit its section.
    QStyleOptionHeader optionFor(int logicalIndex, const QRect& rect) const
    {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = logicalIndex;
        option.text = model()->headerData(logicalIndex, orientation()).toString();
        option.text.replace(QLatin1Char(' '), QLatin1Char('\n'));
        option.textAlignment = Qt::AlignCenter;
        // The style draws the edges by the place on the screen, hence the visual index. With four
        // columns, place 0 is Beginning, 1 and 2 are Middle and 3 is End.
        const int visual = visualIndex(logicalIndex);
        option.position = count() == 1            ? QStyleOptionHeader::OnlyOneSection
                          : visual == 0           ? QStyleOptionHeader::Beginning
                          : visual == count() - 1 ? QStyleOptionHeader::End
                                                  : QStyleOptionHeader::Middle;
        return option;
    }

    int FFlagCount;
};

} // namespace

TCheckListView::TCheckListView(const QString& objectName, const QStringList& headers, int flagCount, bool multiSelect,
                               bool sortable, QWidget* parent)
    : QTreeWidget(parent)
    , FFlagCount(flagCount)
    , FSortable(sortable)
{
    setObjectName(objectName);
    // Must come before the other header settings: the tree view replaces its old header, and
    // whatever was set on that one, such as stretching and clicking, would be lost.
    if (flagCount > 0)
        setHeader(new TFlagHeader(flagCount, this));
    setColumnCount(headers.size());
    setHeaderLabels(headers);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own sorting would move rows as soon as their texts change. Here existing rows change
    // places only when SortBy runs.
    setSortingEnabled(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A lone column fills the width. With several, a stretched last column would take the width
    // meant for the captions.
    header()->setStretchLastSection(headers.size() == 1);
    if (headers.size() > 1)
        ColumnFit::TakeSpare(this, 0);
    // The header emits sectionClicked only while its sections are clickable.
    header()->setSectionsClickable(sortable);
    if (sortable)
        connect(header(), &QHeaderView::sectionClicked, this, &TCheckListView::SortBy);

    // The selection stays visible when the list loses the focus.
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);
}

// Deletes the present items, so item pointers, the selection and the current row from before are
// gone afterwards. The same holds for the Tick methods, which end here.
void TCheckListView::SetList(const TCheckList& list)
{
    // Reset before the rows go, so that a layout run from here on no longer adds the old room.
    FScrollSlack = 0;
    clear();
    for (const TListEntry& entry : list.Items)
        AddEntry(entry, false);
}

// The reverse of SetList. Rows come out in the order shown, so a list the user has sorted is also
// returned sorted.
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

// Goes through the stored text so that both ways of ticking share the matching done by
// LoadCheckedData. The separators must be those TickStored reads with.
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
    // Without Qt::ItemIsEditable the texts stay read-only, while the check box can still be
    // clicked.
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

// Takes the items out, sorts the pointers and puts the same items back, so pointers held by
// callers stay valid. TListSection::AddEntry relies on this when it scrolls to its new row after
// sorting.
void TCheckListView::SortBy(int column)
{
    FColumnToSort = column;
    QTreeWidgetItem* current = currentItem();
    // Taking the rows out ends their selection, so it is noted first and restored at the end.
    const QList<QTreeWidgetItem*> selected = selectedItems();
    QList<QTreeWidgetItem*> items;
    while (topLevelItemCount() > 0)
        items << takeTopLevelItem(0);
    // A stable sort lets clicks build on each other: after a click on the caption and then on a
    // flag column, rows with the same flag are still in caption order.
    std::stable_sort(items.begin(), items.end(), [column](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return CompareTextLocale(a->text(column), b->text(column)) < 0;
    });
    addTopLevelItems(items);
    // NoUpdate moves only the focus row; the selection is restored separately below.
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

// Walks the rows from top to bottom because selectedItems() promises no order, and callers treat
// the first entry as the topmost selected row.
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

// The caption is not part of `columns`: entry 0 belongs to column 1. Surplus entries are ignored.
void TCheckListView::SetColumns(QTreeWidgetItem* item, const QStringList& columns)
{
    for (int c = 1; c < columnCount(); ++c) {
        // value() gives an empty text past the end, so a short list clears the remaining columns:
        // {"x"} in a list with three flags sets "x", "" and "".
        item->setText(c, columns.value(c - 1));
        if (c <= FFlagCount)
            item->setTextAlignment(c, Qt::AlignCenter);
    }
}

void TCheckListView::ScrollToNewRow(QTreeWidgetItem* item)
{
    // The row's place as it will be drawn: the list lays out its new rows only later.
    executeDelayedItemsLayout();
    // Brings the row as near to the top as the present range allows; the rest is worked out from
    // where it then lies.
    scrollToItem(item, QAbstractItemView::PositionAtTop);
    QScrollBar* bar = verticalScrollBar();
    // The row's rectangle is relative to the visible area, so adding the scroll value gives its
    // place in the whole list. Example: 30 rows of 20 pixels in a 300 pixel view scroll to 300 at
    // most; the last row then lies at 280, and the target is 300 + 280 - 17 = 563.
    const int target = bar->value() + visualItemRect(item).top() - 17;
    // The last rows cannot reach the top of the list by themselves: the list makes room below
    // them (until its rows are replaced).
    const int natural = bar->maximum() - FScrollSlack;
    // In the example the natural end is 300, so 263 pixels of room are added and the range grows
    // to 563. The old room was subtracted before, so repeated calls do not pile it up.
    if (target > natural) {
        FScrollSlack = target - natural;
        updateGeometries();
    }
    // The scroll bar limits the value to its range, so the first row, with a target of -17, simply
    // scrolls to 0.
    bar->setValue(target);
}

void TCheckListView::updateGeometries()
{
    QScrollBar* bar = verticalScrollBar();
    // Read before the base class runs, because its shorter range would already have cut the value
    // down.
    const int value = bar->value();
    QTreeWidget::updateGeometries();
    if (FScrollSlack > 0) {
        // The view's own range ends at the last row and would pull the new row down again.
        bar->setMaximum(bar->maximum() + FScrollSlack);
        bar->setValue(qMin(value, bar->maximum()));
    }
}

// The keys handled here do not reach the base class, and the signals are sent even when no row is
// selected, so the receiver has to check whether the action applies.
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
