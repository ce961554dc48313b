/*
 * Keeps the measures as plain checkable list items, so the texts and ticks live only in the
 * widget, and Items() and Ticked() read them back in row order. Mouse moves store the text under
 * the pointer as the viewport's tool tip, and the later tool tip event shows it.
 */
#include "commondata/UnTomCheckList.h"

#include "commondata/TomCatalog.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace {

QListWidgetItem* makeItem(const QString& text)
{
    auto* item = new QListWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

} // namespace

TTomCheckList::TTomCheckList(const QString& objectName, const QStringList& items, bool sorted, QWidget* parent)
    : QListWidget(parent)
    , FSorted(sorted)
{
    setObjectName(objectName);
    for (const QString& text : items)
        addItem(makeItem(text));
    // Without tracking, move events arrive only while a mouse button is held, and the hint would
    // not follow the pointer.
    viewport()->setMouseTracking(true);
}

QStringList TTomCheckList::Items() const
{
    QStringList result;
    for (int i = 0; i < count(); ++i)
        result << item(i)->text();
    return result;
}

QStringList TTomCheckList::Ticked() const
{
    QStringList result;
    for (int i = 0; i < count(); ++i)
        if (item(i)->checkState() == Qt::Checked)
            result << item(i)->text();
    return result;
}

void TTomCheckList::AddTicked(const QString& text)
{
    QListWidgetItem* added = makeItem(text);
    added->setCheckState(Qt::Checked);
    // The place is worked out from the items as they are before the insertion.
    insertItem(TomCatalog::InsertIndex(Items(), text, FSorted), added);
    setCurrentItem(added);
    scrollToItem(added);
}

bool TTomCheckList::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QListWidgetItem* under = itemAt(static_cast<QMouseEvent*>(event)->pos());
        const QString hint = under ? under->text() : QString();
        // A hint still on screen belongs to the item just left, so it is hidden as soon as the
        // text changes.
        if (viewport()->toolTip() != hint) {
            viewport()->setToolTip(hint);
            if (QToolTip::isVisible())
                QToolTip::hideText();
        }
        break;
    }
    case QEvent::ToolTip: {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString hint = viewport()->toolTip();
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, viewport(), QRect(), HintMs);
        // Not passed on, since the base class has its own tool tip handling.
        return true;
    }
    default:
        break;
    }
    return QListWidget::viewportEvent(event);
}
