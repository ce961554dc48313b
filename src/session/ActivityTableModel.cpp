/*
 * Turns the signals of an activity list into the calls a Qt view expects, and reads the cells
 * straight from the list without a copy. Row and listed position are the same number. The one
 * difference from the list is the emptied row, which makes the model one row longer than an empty
 * list. The begin and end handlers must therefore come to the same decision about it, or Qt's row
 * bookkeeping breaks.
 */
#include "session/ActivityTableModel.h"

#include "activities/ActivityIndex.h"
#include "session/ActivityList.h"

TActivityTableModel::TActivityTableModel(const TActivityList& list, QObject* parent)
    : QAbstractTableModel(parent)
    , FList(list)
{
    connect(&list, &TActivityList::aboutToReset, this, [this] { beginResetModel(); });
    connect(&list, &TActivityList::wasReset, this, [this] {
        // Cleared before the reset ends, since views ask for the row count again at that point.
        FEmptiedRow = false;
        endResetModel();
    });
    connect(&list, &TActivityList::listedAboutToBeInserted, this, [this](int position) {
        // A new activity takes the emptied row instead of a row of its own.
        if (!FEmptiedRow)
            beginInsertRows(QModelIndex(), position, position);
    });
    // With the emptied row in place no insertion was begun, so none may be ended. The count stays
    // 1: before it was 0 listed plus the emptied row, now it is 1 listed.
    connect(&list, &TActivityList::listedInserted, this, [this](int position) {
        if (FEmptiedRow) {
            FEmptiedRow = false;
            emit dataChanged(index(position, 0), index(position, columnCount() - 1));
            return;
        }
        endInsertRows();
    });
    // The row still counts here but no longer in listedRemoved. So "more than 1" here and "not 0"
    // there are the same case: from 2 rows the removal is begun at 2 and ended at 1.
    connect(&list, &TActivityList::listedAboutToBeRemoved, this, [this](int position) {
        if (FList.ListedCount() > 1)
            beginRemoveRows(QModelIndex(), position, position);
    });
    connect(&list, &TActivityList::listedRemoved, this, [this](int position) {
        // The only row is emptied and stays.
        if (FList.ListedCount() == 0) {
            FEmptiedRow = true;
            emit dataChanged(index(position, 0), index(position, columnCount() - 1));
            return;
        }
        endRemoveRows();
    });
    connect(&list, &TActivityList::listedChanged, this,
            [this](int first, int last) { emit dataChanged(index(first, 0), index(last, columnCount() - 1)); });
}

int TActivityTableModel::NumberAt(int row) const
{
    return row >= 0 && row < FList.ListedCount() ? FList.Listed(row).Number : 0;
}

int TActivityTableModel::RowOf(int number) const
{
    return FList.ListedPosition(number);
}

QString TActivityTableModel::CellText(int row, int column) const
{
    QString text;
    CellText(row, column, text);
    return text;
}

void TActivityTableModel::CellText(int row, int column, QString& text) const
{
    // The emptied row is row 0 of a list with 0 entries, so this range test also gives it its
    // empty cells.
    if (row < 0 || row >= FList.ListedCount() || column < 0 || column >= ActivityIndex::ColumnCount)
        text.clear();
    else
        ActivityIndex::CellText(FList.Listed(row), column, text);
}

int TActivityTableModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows; a valid parent would be one of its cells.
    if (parent.isValid())
        return 0;
    return FList.ListedCount() + (FEmptiedRow ? 1 : 0);
}

int TActivityTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ActivityIndex::ColumnCount;
}

QVariant TActivityTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole)
        return CellText(index.row(), index.column());
    // A narrow column cuts a long word; the tip shows the whole text.
    if (role == Qt::ToolTipRole && index.column() > 0) {
        const QString text = CellText(index.row(), index.column()).trimmed();
        // An invalid value rather than an empty text, so that a blank cell has no tip.
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    return QVariant();
}

QVariant TActivityTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::ToolTipRole && orientation == Qt::Horizontal)
        return ActivityIndex::Headers().value(section);
    if (role != Qt::DisplayRole)
        return QVariant();
    // Rows carry no number of their own: the number is the first column.
    if (orientation == Qt::Vertical)
        return QString();
    return ActivityIndex::Headers().value(section);
}

Qt::ItemFlags TActivityTableModel::flags(const QModelIndex& index) const
{
    // The emptied row can be selected too, so users of a selection must expect NumberAt to give 0.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
