/*
 * Marks rows of an activity grid with a red corner in column 0 and shows the reason as a tool tip.
 * Attach wraps the grid's delegate in a TMarkerDelegate, which lets the old one paint first and
 * then asks the callback for the row's text; an empty text means no mark. The callback runs on
 * every paint of such a cell, so it should be quick, and Refresh is needed once its answers
 * change.
 */
#include "audit/UnActivityMarker.h"

#include "session/ActivityTableModel.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace ActivityMarker {

namespace {

// The colour of a high risk: the record's own red for "look here".
const QColor MarkerColor(192, 0, 0);
constexpr int MarkerSize = 9;

// Which activity a row shows is the grid model's answer, not its cell text.
int numberOf(const QModelIndex& index)
{
    // Any other model, a proxy included, fails the cast and gives 0, which means no marker.
    const auto* model = qobject_cast<const TActivityTableModel*>(index.model());
    return model ? model->NumberAt(index.row()) : 0;
}

// Painting, size and help events go to the inner delegate. QPointer turns null if that one is
// destroyed, and the QStyledItemDelegate behaviour takes over.
class TMarkerDelegate final : public QStyledItemDelegate
{
public:
    TMarkerDelegate(QAbstractItemDelegate* inner, std::function<QString(int)> toolTip, QObject* parent)
        : QStyledItemDelegate(parent)
        , FInner(inner)
        , FToolTip(std::move(toolTip))
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (FInner)
            FInner->paint(painter, option, index);
        else
            QStyledItemDelegate::paint(painter, option, index);
        // The column is tested first, so the callback is not asked for other cells.
        if (index.column() != 0 || text(index).isEmpty())
            return;
        const QRect r = option.rect;
        QPainterPath corner;
        corner.moveTo(r.right() - MarkerSize, r.top());
        corner.lineTo(r.right(), r.top());
        corner.lineTo(r.right(), r.top() + MarkerSize);
        corner.closeSubpath();
        // The painter is shared with the cells drawn next, so the antialiasing hint must not
        // outlast the triangle.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(corner, MarkerColor);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return FInner ? FInner->sizeHint(option, index) : QStyledItemDelegate::sizeHint(option, index);
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        // Without a text the event goes on to the inner delegate, whose own tool tips keep
        // working.
        if (event->type() == QEvent::ToolTip && index.column() == 0) {
            const QString tip = text(index);
            if (!tip.isEmpty()) {
                QToolTip::showText(event->globalPos(), tip, view);
                return true;
            }
        }
        return FInner ? FInner->helpEvent(event, view, option, index)
                      : QStyledItemDelegate::helpEvent(event, view, option, index);
    }

    void SetToolTip(std::function<QString(int)> toolTip) { FToolTip = std::move(toolTip); }

    QString text(const QModelIndex& index) const
    {
        const int number = numberOf(index);
        // Calling an empty std::function would throw, hence the test before the call.
        return number > 0 && FToolTip ? FToolTip(number) : QString();
    }

private:
    QPointer<QAbstractItemDelegate> FInner;
    std::function<QString(int)> FToolTip;
};

} // namespace

void Attach(QAbstractItemView* grid, std::function<QString(int number)> toolTip)
{
    if (!grid)
        return;
    // setItemDelegate takes no ownership: the new delegate is a child of the grid, and the former
    // one stays with its owner.
    QAbstractItemDelegate* current = grid->itemDelegate();
    // Attached again: the answers change, the grid's own delegate stays the inner one.
    if (auto* marker = dynamic_cast<TMarkerDelegate*>(current))
        marker->SetToolTip(std::move(toolTip));
    else
        grid->setItemDelegate(new TMarkerDelegate(current, std::move(toolTip), grid));
    Refresh(grid);
}

void Refresh(QAbstractItemView* grid)
{
    if (grid)
        grid->viewport()->update();
}

int NumberOfRow(const QAbstractItemView* grid, int row)
{
    if (!grid || !grid->model())
        return 0;
    // An index without a model, as for a row out of range, ends as 0 in numberOf.
    return numberOf(grid->model()->index(row, 0));
}

} // namespace ActivityMarker
