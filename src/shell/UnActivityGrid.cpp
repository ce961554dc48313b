#include "shell/UnActivityGrid.h"

#include "activities/ActivityIndex.h"
#include "session/ActivityList.h"
#include "session/ActivityTableModel.h"
#include "shell/ShellRules.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextLayout>
#include <QtMath>

namespace {

QRect textRect(const QRect& cell)
{
    return cell.adjusted(2, 2, -4, -4);
}

// A heading is centred: it may use the cell's width but for one pixel on each side, so that the
// long headings fit their columns at the window's default size.
QRect headingRect(const QRect& cell)
{
    return cell.adjusted(1, 2, -1, -4);
}

// Stored line breaks (CR LF, CR or LF) as the breaks of the text layout.
QString cellText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

struct TLaidLine {
    QString Text;
    qreal Top;
    qreal Ascent;
    qreal Height;
};

// The lines of `text` in `width` pixels: broken between words only, a word too wide for the
// column cut with an ellipsis.
QVector<TLaidLine> layOut(const QFont& font, int width, const QString& text)
{
    const QString shown = cellText(text);
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    const QFontMetricsF metrics(font);
    const qreal lineWidth = qMax(1, width);
    QVector<TLaidLine> lines;
    qreal top = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        QString piece = shown.mid(line.textStart(), line.textLength());
        while (!piece.isEmpty() && (piece.back().isSpace() || piece.back() == QChar::LineSeparator))
            piece.chop(1);
        if (metrics.horizontalAdvance(piece) > lineWidth)
            piece = metrics.elidedText(piece, Qt::ElideRight, lineWidth);
        lines.append({piece, top, line.ascent(), line.height()});
        top += line.height();
    }
    layout.endLayout();
    return lines;
}

} // namespace

namespace GridText {

QStringList Lines(const QFont& font, int width, const QString& text)
{
    QStringList result;
    for (const TLaidLine& line : layOut(font, width, text))
        result << line.Text;
    return result;
}

int Height(const QFont& font, int width, const QString& text)
{
    qreal height = 0;
    for (const TLaidLine& line : layOut(font, width, text))
        height += line.Height;
    return qCeil(height);
}

void Draw(QPainter* painter, const QRect& rect, Qt::Alignment alignment, const QString& text)
{
    const QFontMetricsF metrics(painter->font());
    for (const TLaidLine& line : layOut(painter->font(), rect.width(), text)) {
        qreal x = rect.left();
        if (alignment & Qt::AlignHCenter)
            x += (rect.width() - metrics.horizontalAdvance(line.Text)) / 2;
        painter->drawText(QPointF(x, rect.top() + line.Top + line.Ascent), line.Text);
    }
}

} // namespace GridText

// ---- header ----

TGridHeader::TGridHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

void TGridHeader::UpdateHeight()
{
    // Measured at the widths the user sees: a grid laid out before it shows has columns of a
    // few pixels, which would make the row grow for nothing (it never shrinks).
    if (!model() || !isVisible())
        return;
    int need = 0;
    for (int c = 0; c < count(); ++c) {
        if (isSectionHidden(c) || sectionSize(c) <= 0)
            continue;
        const QRect r = headingRect(QRect(0, 0, sectionSize(c), 1000));
        need = qMax(need, GridText::Height(font(), r.width(), model()->headerData(c, Qt::Horizontal).toString()));
    }
    const int height = ShellRules::HeaderHeight(FHeight, need);
    if (height != FHeight) {
        FHeight = height;
        headerDataChanged(Qt::Horizontal, 0, count() - 1);
        updateGeometry();
    }
}

QSize TGridHeader::sectionSizeFromContents(int logicalIndex) const
{
    return QSize(sectionSize(logicalIndex), FHeight);
}

void TGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    painter->setClipRect(rect);
    painter->setPen(palette().color(QPalette::Window));
    painter->setBrush(palette().color(QPalette::Button));
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->setPen(palette().color(QPalette::ButtonText));
    GridText::Draw(painter, headingRect(rect), Qt::AlignHCenter,
                   model()->headerData(logicalIndex, Qt::Horizontal).toString());
    painter->restore();
}

// ---- cells ----

const QColor TGridCellDelegate::ShadingColor(236, 237, 237);
const QColor TGridCellDelegate::SelectionColor(135, 206, 250);

TGridCellDelegate::TGridCellDelegate(QObject* parent, bool column2Visible, const QColor& background)
    : QStyledItemDelegate(parent)
    , FColumn2Visible(column2Visible)
    , FBackground(background)
{
}

QColor TGridCellDelegate::CellColor(int column, bool selected) const
{
    if (column == 0)
        return QApplication::palette().color(QPalette::Button);
    if (selected)
        return SelectionColor;
    if (ShellRules::IsShadedColumn(column, FColumn2Visible))
        return ShadingColor;
    return FBackground;
}

void TGridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Texts are drawn as they stand: an "&" is no accelerator mark here.
    const QString text = index.data().toString();
    if (text.isEmpty()) {
        // Nothing but the grid's background, also where the style drew a selected row.
        painter->fillRect(option.rect, FBackground);
        return;
    }
    const int column = index.column();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QColor fill = CellColor(column, selected);
    const QPalette& pal = option.palette;

    painter->save();
    painter->setClipRect(option.rect);
    painter->setPen(pal.color(QPalette::Window));
    painter->setBrush(fill);
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    QRect r = textRect(option.rect);
    r.setRight(option.rect.right());
    painter->fillRect(r, fill);
    painter->setPen(pal.color(QPalette::Text));
    painter->setFont(option.font);
    GridText::Draw(painter, textRect(option.rect), column == 0 ? Qt::AlignHCenter : Qt::AlignLeft, text);
    if (column > 0) {
        painter->setPen(QColor(192, 192, 192));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        if (selected) {
            painter->setPen(pal.color(QPalette::HighlightedText));
            painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        }
    }
    painter->restore();
}

QSize TGridCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The text rectangle as drawn, plus its margins and the line below the cell.
    const QString text = index.data().toString();
    const int width = textRect(QRect(0, 0, option.rect.width(), 100)).width();
    const int need = text.isEmpty() ? 0 : GridText::Height(option.font, width, text) + 2 + 4 + 1;
    return QSize(option.rect.width(), qMax(need, ShellRules::MinDataRowHeight));
}

// ---- grid ----

TActivityGrid::TActivityGrid(bool processor, QWidget* parent)
    : QTableView(parent)
    , FHeader(new TGridHeader(this))
    , FHiddenColumn(processor ? -1 : 2)
{
    setObjectName(processor ? QStringLiteral("StringGridPC") : QStringLiteral("StringGridResp"));
    setHorizontalHeader(FHeader);
    // The rows keep their heights in the vertical header, which does not show: the number column
    // is the grid's left edge.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setMinimumSectionSize(ShellRules::MinDataRowHeight);
    verticalHeader()->setDefaultSectionSize(ShellRules::MinDataRowHeight);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    viewport()->setMouseTracking(true);

    const QColor background = processor ? palette().color(QPalette::Base) : palette().color(QPalette::Button);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, background);
    setPalette(pal);
    setItemDelegate(new TGridCellDelegate(this, processor, background));

    // Rows that come into view are fitted before they show: by scrolling, by a row the user
    // made lower, by a row removed above them.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TActivityGrid::fitRows);
    connect(verticalHeader(), &QHeaderView::sectionResized, this, &TActivityGrid::fitRows);
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex&) { emit EditRequested(); });
    // A window being shown passes its grid through sizes of its own making before the final
    // one; the header row, which only grows, is measured once the sizes have settled.
    FNicerLater.setSingleShot(true);
    FNicerLater.setInterval(0);
    connect(&FNicerLater, &QTimer::timeout, this, &TActivityGrid::MakeNicer);
}

void TActivityGrid::SetActivityModel(TActivityTableModel* model)
{
    if (FModel)
        disconnect(FModel, nullptr, this, nullptr);
    FModel = model;
    setModel(model);
    if (FHiddenColumn > 0)
        setColumnHidden(FHiddenColumn, true);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &TActivityGrid::emitSelected);
    connect(model, &QAbstractItemModel::modelReset, this, &TActivityGrid::onReset);
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        FFitted.insert(first, last - first + 1, 0);
        fitRows();
        emitSelected();
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        FFitted.remove(first, last - first + 1);
        fitRows();
        emitSelected();
    });
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        // Changed texts are measured again when their rows show.
        for (int r = from.row(); r <= to.row() && r < FFitted.size(); ++r)
            FFitted[r] = 0;
        fitRows();
        emitSelected();
    });
    onReset();
}

void TActivityGrid::onReset()
{
    FFitted.fill(0, FModel ? FModel->rowCount() : 0);
    MakeNicer();
    // A client's grid starts with its first activity selected.
    if (HasDataRows())
        SelectRow(1);
    else
        emitSelected();
}

void TActivityGrid::emitSelected()
{
    emit RowSelected(SelectedDataRow());
}

int TActivityGrid::DataRowCount() const
{
    return FModel ? FModel->rowCount() : 0;
}

bool TActivityGrid::HasDataRows() const
{
    return FModel && FModel->List().HasListed();
}

int TActivityGrid::SelectedRow() const
{
    if (!selectionModel())
        return 0;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : rows.first().row() + 1;
}

int TActivityGrid::SelectedDataRow() const
{
    // The row emptied when the last activity went is no activity row.
    const int row = SelectedRow();
    return row > 0 && NumberAt(row) > 0 ? row : 0;
}

void TActivityGrid::SelectRow(int row)
{
    if (FModel && row >= 1 && row <= DataRowCount()) {
        selectRow(row - 1);
        setCurrentIndex(FModel->index(row - 1, 1));
    }
    emitSelected();
}

QString TActivityGrid::Cell(int column, int row) const
{
    return FModel ? FModel->CellText(row - 1, column) : QString();
}

int TActivityGrid::FindRow(int number) const
{
    return FModel ? FModel->RowOf(number) + 1 : 0;
}

int TActivityGrid::NumberAt(int row) const
{
    return FModel ? FModel->NumberAt(row - 1) : 0;
}

void TActivityGrid::MakeNicer()
{
    const QVector<int> widths = ShellRules::ColumnWidths(viewport()->width(), ActivityIndex::ColumnCount,
                                                         FHiddenColumn);
    for (int c = 0; c < widths.size(); ++c) {
        if (c != FHiddenColumn)
            setColumnWidth(c, widths[c]);
    }
    const int headerHeight = FHeader->HeaderHeight();
    FHeader->UpdateHeight();
    if (FHeader->HeaderHeight() != headerHeight)
        updateGeometries(); // the header row at its new height now, not at the next layout pass
    ++FFitGeneration;       // new column widths: every row is measured again when it shows
    fitRows();
}

void TActivityGrid::fitRows()
{
    // Rows are at least 50 pixels and grow with their text up to a limit; the user can still
    // drag them taller or lower. Only the rows in view are measured, each once per column
    // layout, so that a row the user dragged keeps its height while he scrolls.
    if (FFitting || !FModel || FFitted.isEmpty() || viewport()->height() <= 0)
        return;
    FFitting = true; // the heights set here resize sections, which call this again
    const auto done = qScopeGuard([this] { FFitting = false; });
    const int rows = qMin(FFitted.size(), FModel->rowCount());
    for (int r = qMax(0, rowAt(0)); r < rows; ++r) {
        if (rowViewportPosition(r) >= viewport()->height())
            break;
        if (FFitted.at(r) != FFitGeneration)
            fitRow(r);
    }
}

void TActivityGrid::fitRow(int row)
{
    FFitted[row] = FFitGeneration;
    setRowHeight(row, qBound(ShellRules::MinDataRowHeight, sizeHintForRow(row), MaxFittedRowHeight));
}

int TActivityGrid::rowEdgeAt(const QPoint& pos) const
{
    // The lower edges of the rows in the number column, as the grid of the original draws its
    // row lines there.
    constexpr int Reach = 3;
    if (!FModel || columnAt(pos.x()) != 0)
        return -1;
    const int row = rowAt(pos.y() - Reach);
    if (row < 0)
        return -1;
    const int bottom = rowViewportPosition(row) + rowHeight(row);
    return qAbs(pos.y() - bottom) <= Reach ? row : -1;
}

void TActivityGrid::mousePressEvent(QMouseEvent* event)
{
    const int edge = event->button() == Qt::LeftButton ? rowEdgeAt(event->pos()) : -1;
    if (edge < 0) {
        QTableView::mousePressEvent(event);
        return;
    }
    FResizing = edge;
    FResizeStartY = event->pos().y();
    FResizeStartHeight = rowHeight(edge);
}

void TActivityGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (FResizing >= 0) {
        const int height = qMax(ShellRules::MinDataRowHeight, FResizeStartHeight + event->pos().y() - FResizeStartY);
        // A height the user set is kept: the row counts as fitted.
        if (FResizing < FFitted.size())
            FFitted[FResizing] = FFitGeneration;
        setRowHeight(FResizing, height);
        return;
    }
    viewport()->setCursor(rowEdgeAt(event->pos()) >= 0 ? Qt::SplitVCursor : Qt::ArrowCursor);
    QTableView::mouseMoveEvent(event);
}

void TActivityGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (FResizing >= 0) {
        FResizing = -1;
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void TActivityGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    FNicerLater.start();
}

void TActivityGrid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    FNicerLater.start();
}

void TActivityGrid::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Insert:
        emit NewRequested();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (SelectedDataRow() > 0)
            emit EditRequested();
        return;
    case Qt::Key_Delete:
        if (SelectedDataRow() > 0)
            emit DeleteRequested();
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}
