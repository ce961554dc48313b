#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>

// The header row of an activity grid: wrapped, centred texts; it grows to the height its texts
// need (at most 80 pixels).
class TGridHeader final : public QHeaderView
{
    Q_OBJECT

public:
    explicit TGridHeader(QWidget* parent = nullptr);
    // Measures the wrapped texts at the current widths and grows the row when they need it.
    void UpdateHeight();
    int HeaderHeight() const { return FHeight; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    int FHeight = 24;
};

// The narrow strip left of the grid in which the user drags a row's lower edge to resize it.
// It is drawn as part of the number column, without section frames.
class TGridRowHandles final : public QHeaderView
{
    Q_OBJECT

public:
    explicit TGridRowHandles(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;
};

// Draws the data cells: column shading, selection colour, wrapped text, bottom lines.
class TGridCellDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TGridCellDelegate(QObject* parent, bool column2Visible, QColor background);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static const QColor ShadingColor;
    static const QColor SelectionColor;
    // The colour a cell is filled with.
    QColor CellColor(int column, bool selected) const;

private:
    bool FColumn2Visible;
    QColor FBackground;
};

// An activity grid. Rows are counted as the users see them: row 0 is the header, data rows
// start at 1.
class TActivityGrid final : public QTableWidget
{
    Q_OBJECT

public:
    TActivityGrid(bool processor, QWidget* parent = nullptr);

    // Replaces the data rows (each: number, then the nine cell texts).
    void SetRows(const QVector<QStringList>& rows);
    void AddRow(const QStringList& cells);
    int DataRowCount() const { return rowCount(); }
    // True when a row with a number exists; an emptied last row does not count.
    bool HasDataRows() const;
    // The selected row (1-based), 0 when none.
    int SelectedRow() const;
    // The selected row when it holds an activity (not the row an emptied grid keeps), else 0.
    int SelectedDataRow() const;
    void SelectRow(int row);
    QString Cell(int column, int row) const;
    void SetCell(int column, int row, const QString& text);
    // Removes a data row; the only data row is emptied instead.
    void DelRow(int row);
    // The data row (1-based) whose number (column 0) is `number`; 0 when none.
    int FindRow(int number) const;
    // A saved activity's row: an edited one overwrites the row of its number (added when the
    // grid does not show it); a new one is added (or fills the emptied only row) and selected.
    void ShowSavedRow(int number, const QStringList& cells, bool isNew);
    // Column widths as the window's width allows.
    void MakeNicer();
    int HiddenColumn() const { return FHiddenColumn; }
    TGridHeader* Header() const { return FHeader; }

signals:
    // The selected activity row as SelectedDataRow() gives it.
    void RowSelected(int row);
    void NewRequested();
    void EditRequested();
    void DeleteRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int MaxFittedRowHeight = 150;
    // Fits the rows in view that were not fitted at the current column widths.
    void fitRows();
    void fitRow(int row);

    TGridHeader* FHeader;
    int FHiddenColumn;
    int FFitGeneration = 1;
    bool FFitting = false;
    QTimer FNicerLater;
};
