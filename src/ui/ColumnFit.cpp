/*
 * Keeps one column of a tree view as wide as the space the other columns leave. TakeSpare creates
 * a fitter that the view owns as its parent. Model changes and resized neighbour columns start its
 * timer, while a resized or newly shown viewport calls fit() directly; fit() measures the columns
 * and resizes the chosen one.
 */
#include "ui/ColumnFit.h"

#include <QEvent>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>

namespace {

class TColumnFitter final : public QObject
{
public:
    TColumnFitter(QTreeView* view, int column)
        : QObject(view)
        , FView(view)
        , FColumn(column)
    {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        // The header sizes the other columns itself. The fitted one must be Interactive, because
        // resizeSection() has no effect on a ResizeToContents section.
        for (int c = 0; c < header->count(); ++c)
            header->setSectionResizeMode(c, c == column ? QHeaderView::Interactive : QHeaderView::ResizeToContents);
        view->viewport()->installEventFilter(this);
        FTimer.setSingleShot(true);
        // With interval 0, a burst of signals restarts the one timer and ends in a single fit().
        FTimer.setInterval(0);
        connect(&FTimer, &QTimer::timeout, this, &TColumnFitter::fit);
        connect(header, &QHeaderView::sectionResized, this, [this](int logical) {
            // The resize done by fit() itself is left out, or it would start the timer again.
            if (logical != FColumn)
                FTimer.start();
        });
        // The model is looked up once, so the view needs its model before TakeSpare is called.
        if (QAbstractItemModel* model = view->model()) {
            const auto later = [this] { FTimer.start(); };
            connect(model, &QAbstractItemModel::rowsInserted, this, later);
            connect(model, &QAbstractItemModel::rowsRemoved, this, later);
            connect(model, &QAbstractItemModel::dataChanged, this, later);
            connect(model, &QAbstractItemModel::modelReset, this, later);
            connect(model, &QAbstractItemModel::layoutChanged, this, later);
        }
        fit();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            fit();
        return false;
    }

private:
    void fit()
    {
        QHeaderView* header = FView->header();
        if (FColumn >= header->count())
            return;
        int others = 0;
        for (int c = 0; c < header->count(); ++c) {
            if (c != FColumn && !header->isSectionHidden(c))
                others += header->sectionSize(c);
        }
        // Public in the base class; the tree view answers for its rows (check boxes included).
        const QAbstractItemView* view = FView;
        const int content = qMax(view->sizeHintForColumn(FColumn), header->sectionSizeHint(FColumn));
        const int spare = FView->viewport()->width() - others;
        // With a viewport of 500, other columns of 300 and content of 150, the column gets 200;
        // with others of 400 it keeps 150 and the list scrolls.
        const int width = qMax(content, spare);
        if (header->sectionSize(FColumn) != width)
            header->resizeSection(FColumn, width);
    }

    QTreeView* FView;
    int FColumn;
    QTimer FTimer;
};

} // namespace

namespace ColumnFit {

void TakeSpare(QTreeView* view, int column)
{
    new TColumnFitter(view, column);
}

} // namespace ColumnFit
