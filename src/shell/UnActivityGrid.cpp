#include "shell/UnActivityGrid.h"

#include "activities/ActivityIndex.h"
#include "shell/ShellRules.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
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

// Texts wrap at blanks; a word wider than its column breaks inside instead of being cut.
QTextOption wrapOption(Qt::Alignment alignment)
{
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// Stored line breaks (CR LF, CR or LF) as the breaks of the text layout.
QString cellText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

// The height `text` takes, wrapped as it is drawn, in a column of `width` pixels.
int wrappedHeight(const QFont& font, int width, const QString& text)
{
    QTextLayout layout(cellText(text), font);
    layout.setTextOption(wrapOption(Qt::AlignLeft));
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(qMax(1, width));
        height += line.height();
    }
    layout.endLayout();
    return qCeil(height);
}

void drawWrapped(QPainter* painter, const QRect& rect, Qt::Alignment alignment, const QString& text)
{
    painter->drawText(QRectF(rect), cellText(text), wrapOption(alignment));
}

} // namespace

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
        need = qMax(need, wrappedHeight(font(), r.width(), model()->headerData(c, Qt::Horizontal).toString()));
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
    painter->setPen(palette().color(QPalette::Window));
    painter->setBrush(palette().color(QPalette::Button));
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->setPen(palette().color(QPalette::ButtonText));
    drawWrapped(painter, headingRect(rect), Qt::AlignHCenter, model()->headerData(logicalIndex, Qt::Horizontal).toString());
    painter->restore();
}

// ---- row handles ----

TGridRowHandles::TGridRowHandles(QWidget* parent)
    : QHeaderView(Qt::Vertical, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
}

void TGridRowHandles::paintSection(QPainter* painter, const QRect& rect, int) const
{
    painter->fillRect(rect, palette().color(QPalette::Button));
}

void TGridRowHandles::paintEvent(QPaintEvent* event)
{
    // Below the last row, too.
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Button));
    painter.end();
    QHeaderView::paintEvent(event);
}

// ---- cells ----

const QColor TGridCellDelegate::ShadingColor(236, 237, 237);
const QColor TGridCellDelegate::SelectionColor(135, 206, 250);

TGridCellDelegate::TGridCellDelegate(QObject* parent, bool column2Visible, QColor background)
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
    painter->setPen(pal.color(QPalette::Window));
    painter->setBrush(fill);
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    QRect r = textRect(option.rect);
    r.setRight(option.rect.right());
    painter->fillRect(r, fill);
    painter->setPen(pal.color(QPalette::Text));
    drawWrapped(painter, textRect(option.rect), column == 0 ? Qt::AlignHCenter : Qt::AlignLeft, text);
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
    const int need = text.isEmpty() ? 0 : wrappedHeight(option.font, width, text) + 2 + 4 + 1;
    return QSize(option.rect.width(), qMax(need, ShellRules::MinDataRowHeight));
}

// ---- grid ----

TActivityGrid::TActivityGrid(bool processor, QWidget* parent)
    : QTableWidget(0, ActivityIndex::ColumnCount, parent)
    , FHeader(new TGridHeader(this))
    , FHiddenColumn(processor ? -1 : 2)
{
    setObjectName(processor ? QStringLiteral("StringGridPC") : QStringLiteral("StringGridResp"));
    setHorizontalHeader(FHeader);
    setHorizontalHeaderLabels(ActivityIndex::Headers());
    // A narrow row header gives the user handles to resize rows; it looks like part of the
    // number column, and so does the corner above it.
    setVerticalHeader(new TGridRowHandles(this));
    verticalHeader()->setFixedWidth(6);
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

    const QColor background = processor ? palette().color(QPalette::Base) : palette().color(QPalette::Button);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, background);
    setPalette(pal);
    setItemDelegate(new TGridCellDelegate(this, processor, background));
    if (FHiddenColumn > 0)
        setColumnHidden(FHiddenColumn, true);

    connect(this, &QTableWidget::itemSelectionChanged, this, [this] { emit RowSelected(SelectedDataRow()); });
    // Rows that come into view are fitted before they show: by scrolling, by a row the user
    // made lower, by a row removed above them.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TActivityGrid::fitRows);
    connect(verticalHeader(), &QHeaderView::sectionResized, this, &TActivityGrid::fitRows);
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int, int) { emit EditRequested(); });
    // A window being shown passes its grid through sizes of its own making before the final
    // one; the header row, which only grows, is measured once the sizes have settled.
    FNicerLater.setSingleShot(true);
    FNicerLater.setInterval(0);
    connect(&FNicerLater, &QTimer::timeout, this, &TActivityGrid::MakeNicer);
    setCornerButtonEnabled(false);
    if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        corner->installEventFilter(this);
}

bool TActivityGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && qobject_cast<QAbstractButton*>(watched)) {
        auto* corner = static_cast<QWidget*>(watched);
        QPainter painter(corner);
        painter.fillRect(corner->rect(), palette().color(QPalette::Button));
        return true;
    }
    return QTableWidget::eventFilter(watched, event);
}

void TActivityGrid::SetRows(const QVector<QStringList>& rows)
{
    clearSelection();
    setRowCount(0);
    // All rows at once; their heights (and their blank row headers) are made when they come
    // into view (fitRows), as measuring the wrapped texts of a large index up front would take
    // many seconds.
    setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& cells = rows.at(r);
        for (int c = 0; c < ActivityIndex::ColumnCount; ++c)
            setItem(r, c, new QTableWidgetItem(cells.value(c)));
    }
    MakeNicer();
    if (rowCount() > 0)
        SelectRow(1);
    else
        emit RowSelected(0);
}

void TActivityGrid::AddRow(const QStringList& cells)
{
    const int r = rowCount();
    insertRow(r);
    for (int c = 0; c < ActivityIndex::ColumnCount; ++c)
        setItem(r, c, new QTableWidgetItem(cells.value(c)));
    fitRow(r);
}

bool TActivityGrid::HasDataRows() const
{
    for (int r = 0; r < rowCount(); ++r) {
        if (!Cell(0, r + 1).isEmpty())
            return true;
    }
    return false;
}

int TActivityGrid::SelectedRow() const
{
    const QList<QTableWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? 0 : selected.first()->row() + 1;
}

int TActivityGrid::SelectedDataRow() const
{
    // The row emptied when the last activity went is no activity row.
    const int row = SelectedRow();
    return row > 0 && !Cell(0, row).isEmpty() ? row : 0;
}

void TActivityGrid::SelectRow(int row)
{
    if (row >= 1 && row <= rowCount()) {
        selectRow(row - 1);
        setCurrentCell(row - 1, 1);
    }
    emit RowSelected(SelectedDataRow());
}

QString TActivityGrid::Cell(int column, int row) const
{
    const QTableWidgetItem* it = item(row - 1, column);
    return it ? it->text() : QString();
}

void TActivityGrid::SetCell(int column, int row, const QString& text)
{
    if (QTableWidgetItem* it = item(row - 1, column))
        it->setText(text);
    else
        setItem(row - 1, column, new QTableWidgetItem(text));
}

void TActivityGrid::DelRow(int row)
{
    if (row < 1 || row > rowCount())
        return;
    if (rowCount() == 1) {
        for (int c = 0; c < columnCount(); ++c)
            SetCell(c, 1, QString());
    } else {
        removeRow(row - 1);
        fitRows();
    }
    emit RowSelected(SelectedDataRow());
}

int TActivityGrid::FindRow(int number) const
{
    const QString text = QString::number(number);
    for (int r = 1; r <= rowCount(); ++r) {
        if (Cell(0, r) == text)
            return r;
    }
    return 0;
}

void TActivityGrid::ShowSavedRow(int number, const QStringList& cells, bool isNew)
{
    if (!isNew) {
        if (const int row = FindRow(number)) {
            for (int c = 0; c < cells.size(); ++c)
                SetCell(c, row, cells[c]);
            return;
        }
    }
    int target = 0;
    if (!HasDataRows() && rowCount() == 1) {
        // The grid keeps one emptied row when its last activity was deleted.
        target = 1;
        for (int c = 0; c < cells.size(); ++c)
            SetCell(c, target, cells[c]);
    } else {
        AddRow(cells);
        target = rowCount();
    }
    if (isNew)
        SelectRow(target);
}

void TActivityGrid::MakeNicer()
{
    const QVector<int> widths = ShellRules::ColumnWidths(viewport()->width(), columnCount(), FHiddenColumn);
    for (int c = 0; c < widths.size(); ++c) {
        if (c != FHiddenColumn)
            setColumnWidth(c, widths[c]);
    }
    const int headerHeight = FHeader->HeaderHeight();
    FHeader->UpdateHeight();
    if (FHeader->HeaderHeight() != headerHeight)
        updateGeometries(); // the header row at its new height now, not at the next layout pass
    ++FFitGeneration; // new column widths: every row is measured again when it shows
    fitRows();
}

void TActivityGrid::fitRows()
{
    // Rows are at least 50 pixels and grow with their text up to a limit; the user can still
    // drag them taller or lower. Only the rows in view are measured, each once per column
    // layout, so that a row the user dragged keeps its height while he scrolls.
    if (FFitting || rowCount() == 0 || viewport()->height() <= 0)
        return;
    FFitting = true; // the heights set here resize sections, which call this again
    const auto done = qScopeGuard([this] { FFitting = false; });
    const int first = qMax(0, rowAt(0));
    for (int r = first; r < rowCount(); ++r) {
        if (rowViewportPosition(r) >= viewport()->height())
            break;
        const QTableWidgetItem* mark = verticalHeaderItem(r);
        if (!mark || mark->data(Qt::UserRole).toInt() != FFitGeneration)
            fitRow(r);
    }
}

void TActivityGrid::fitRow(int row)
{
    // The row header stays blank (no row number) and remembers the fit.
    QTableWidgetItem* mark = verticalHeaderItem(row);
    if (!mark) {
        mark = new QTableWidgetItem(QString());
        setVerticalHeaderItem(row, mark);
    }
    mark->setData(Qt::UserRole, FFitGeneration);
    setRowHeight(row, qBound(ShellRules::MinDataRowHeight, sizeHintForRow(row), MaxFittedRowHeight));
}

void TActivityGrid::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    FNicerLater.start();
}

void TActivityGrid::showEvent(QShowEvent* event)
{
    QTableWidget::showEvent(event);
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
        QTableWidget::keyPressEvent(event);
    }
}
