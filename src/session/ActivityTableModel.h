#pragma once

#include <QAbstractTableModel>

class TActivityList;

// The cells of an activity grid over the session's list of one side: one row per listed
// activity, the ten columns of the index with their headers, each text cell with its blank
// appended (ActivityIndex::CellText). When the last listed activity is deleted, its row stays
// with empty cells until an activity is saved or the client is loaded anew.
class TActivityTableModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TActivityTableModel)

public:
    TActivityTableModel(const TActivityList& list, QObject* parent = nullptr);

    const TActivityList& List() const { return FList; }

    // The activity of a row (0-based); 0 for the emptied row and rows that do not exist.
    int NumberAt(int row) const;
    // The row of activity `number`; -1 when the grid does not list it.
    int RowOf(int number) const;
    // The text row `row` shows in `column` (what the search searches); empty for the emptied row.
    QString CellText(int row, int column) const;
    // The same into `text`, whose room is used again.
    void CellText(int row, int column, QString& text) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const TActivityList& FList;
    // The row the last deleted activity left behind.
    bool FEmptiedRow = false;
};
