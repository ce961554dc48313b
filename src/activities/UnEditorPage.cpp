/*
 * Lays out an editor's sections on a scrolling page: caption and law buttons on the left, the
 * input on the right, or everything in one column when the width is too small. AddSection records
 * the section in FSections and has arrange place them all anew; resizeEvent calls arrange only
 * when FSingleColumn has to change. After InstallWheelRule, wheel events over the page's widgets
 * pass through eventFilter, which moves the page unless the widget scrolls itself.
 */
#include "activities/UnEditorPage.h"

#include "ui/PageWheel.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWheelEvent>

TEditorPage::TEditorPage(QWidget* parent)
    : QScrollArea(parent)
    , FContent(new QWidget)
    , FGrid(new QGridLayout(FContent))
{
    setObjectName(QStringLiteral("ScrollBox"));
    FContent->setObjectName(QStringLiteral("pnlPage"));
    FGrid->setColumnStretch(1, 1);
    FGrid->setColumnMinimumWidth(0, 270);
    FGrid->setHorizontalSpacing(16);
    FGrid->setVerticalSpacing(10);
    setWidget(FContent);
    setWidgetResizable(true);
    // Sideways only when even one column does not fit.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With the bar permanently shown, a taller or shorter page does not alter the viewport width
    // on which resizeEvent bases its choice.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QString TEditorPage::CaptionText(const QString& caption)
{
    QString text = caption;
    text.replace(QChar(0x00B6), QLatin1Char('\n'));
    return text;
}

QLabel* TEditorPage::AddSection(const QString& name, const QString& caption, const QList<QWidget*>& lawButtons,
                                QWidget* input)
{
    QFrame* line = nullptr;
    if (!FSections.isEmpty()) {
        line = new QFrame(FContent);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
    }
    auto* left = new QWidget(FContent);
    left->setObjectName(QStringLiteral("pnl") + name + QStringLiteral("Caption"));
    left->setMaximumWidth(300);
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(CaptionText(caption), left);
    label->setObjectName(QStringLiteral("lbl") + name);
    label->setWordWrap(true);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    column->addWidget(label);
    for (QWidget* button : lawButtons) {
        button->setParent(left);
        button->setMaximumWidth(170);
        column->addWidget(button);
    }
    column->addStretch(1);
    input->setParent(FContent);
    FSections.append({line, left, input});
    arrange(FSingleColumn);
    return label;
}

void TEditorPage::arrange(bool singleColumn)
{
    FSingleColumn = singleColumn;
    // Removing a widget from the grid neither deletes nor hides it. Without this step the old
    // cells would remain beside the new ones.
    for (const TSection& section : qAsConst(FSections)) {
        for (QWidget* w : {section.Line, section.Caption, section.Input}) {
            if (w)
                FGrid->removeWidget(w);
        }
    }
    int row = 0;
    for (const TSection& section : qAsConst(FSections)) {
        // The first section has no line. Two sections take rows 0 (first), 1 (line) and 2 (second)
        // in two columns; in a single column they take 0 and 1, 2 for the line, then 3 and 4.
        if (section.Line)
            FGrid->addWidget(section.Line, row++, 0, 1, 2);
        section.Caption->setMaximumWidth(singleColumn ? QWIDGETSIZE_MAX : 300);
        if (singleColumn) {
            FGrid->addWidget(section.Caption, row++, 0, 1, 2, Qt::AlignTop);
            FGrid->addWidget(section.Input, row++, 0, 1, 2);
        } else {
            FGrid->addWidget(section.Caption, row, 0, Qt::AlignTop);
            FGrid->addWidget(section.Input, row++, 1);
        }
    }
    FGrid->setColumnMinimumWidth(0, singleColumn ? 0 : 270);
    FGrid->setColumnStretch(0, singleColumn ? 1 : 0);
}

void TEditorPage::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // Two columns need the caption column and the widest input side by side.
    int inputs = 0;
    for (const TSection& section : qAsConst(FSections))
        inputs = qMax(inputs, section.Input->minimumSizeHint().width());
    const QMargins margins = FGrid->contentsMargins();
    // Example: with a widest input of 400, spacing 16 and margins of 9 on each side, two columns
    // need 270 + 16 + 400 + 18 = 704 pixels, so a viewport of 700 switches to one.
    const int twoColumns = 270 + FGrid->horizontalSpacing() + inputs + margins.left() + margins.right();
    const bool singleColumn = viewport()->width() < twoColumns;
    if (singleColumn != FSingleColumn)
        arrange(singleColumn);
}

void TEditorPage::InstallWheelRule()
{
    // Only widgets that exist now get the filter, so this has to run after the last AddSection.
    for (QWidget* child : FContent->findChildren<QWidget*>())
        child->installEventFilter(this);
    FContent->installEventFilter(this);
}

bool TEditorPage::scrollsItself(QObject* watched) const
{
    // The wheel event usually reaches the viewport inside a list or memo, not the control itself,
    // so the parents are checked as well, up to the page's content widget.
    for (QObject* o = watched; o && o != FContent; o = o->parent()) {
        if (qobject_cast<QAbstractItemView*>(o) || qobject_cast<QPlainTextEdit*>(o) || qobject_cast<QTextEdit*>(o))
            return true;
    }
    return false;
}

bool TEditorPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && !scrollsItself(watched)) {
        PageWheel::Take(verticalScrollBar(), watched, static_cast<QWheelEvent*>(event),
                        [this](QObject* under) { return scrollsItself(under); });
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}
