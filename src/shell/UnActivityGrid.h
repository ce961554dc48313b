#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVector>

class TActivityTableModel;

// How the grids set their texts: wrapped between words only; a word wider than its column is
// cut at the column's edge with an ellipsis rather than broken inside. Stored line breaks break
// the line.
namespace GridText {

// The lines `text` takes in a column of `width` pixels, as they are drawn.
QStringList Lines(const QFont& font, int width, const QString& text);
// The height of those lines.
int Height(const QFont& font, int width, const QString& text);
// Draws them in `rect`, each line left-aligned or centred.
void Draw(QPainter* painter, const QRect& rect, Qt::Alignment alignment, const QString& text);

} // namespace GridText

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

// Draws the data cells: column shading, selection colour, wrapped text, bottom lines.
class TGridCellDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TGridCellDelegate(QObject* parent, bool column2Visible, const QColor& background);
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

// An activity grid: a view of the session's list of one side (TActivityTableModel). Rows are
// counted as the users see them: row 0 is the header, data rows start at 1. The fixed number
// column has no row header beside it; the user makes a row higher or lower by dragging its
// lower edge in that column.
class TActivityGrid final : public QTableView
{
    Q_OBJECT

public:
    TActivityGrid(bool processor, QWidget* parent = nullptr);

    void SetActivityModel(TActivityTableModel* model);
    TActivityTableModel* ActivityModel() const { return FModel; }

    // The data rows as they show (the emptied only row counts).
    int DataRowCount() const;
    // True when a row of an activity exists; the emptied last row does not count.
    bool HasDataRows() const;
    // The selected row (1-based), 0 when none.
    int SelectedRow() const;
    // The selected row when it holds an activity (not the row an emptied grid keeps), else 0.
    int SelectedDataRow() const;
    void SelectRow(int row);
    // The text cell `column` of row `row` shows.
    QString Cell(int column, int row) const;
    // The data row (1-based) of activity `number`; 0 when none.
    int FindRow(int number) const;
    // The activity of a data row; 0 for the emptied row.
    int NumberAt(int row) const;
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
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static constexpr int MaxFittedRowHeight = 150;
    // The row (0-based) whose lower edge lies at `y` in the number column; -1 when none.
    int rowEdgeAt(const QPoint& pos) const;
    void emitSelected();
    void onReset();
    // Fits the rows in view that were not fitted at the current column widths.
    void fitRows();
    void fitRow(int row);

    TActivityTableModel* FModel = nullptr;
    TGridHeader* FHeader;
    int FHiddenColumn;
    // The column layout each row was last fitted at; rows fit once they come into view.
    QVector<int> FFitted;
    int FFitGeneration = 1;
    bool FFitting = false;
    // The row being made higher or lower by the mouse, and where the drag started.
    int FResizing = -1;
    int FResizeStartY = 0;
    int FResizeStartHeight = 0;
    QTimer FNicerLater;
};
