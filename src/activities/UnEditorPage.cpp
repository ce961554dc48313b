/*
 * Builds a scrolling page out of sections and routes the mouse wheel to the page. AddSection puts
 * a caption column and an input into FRows, which arranges them in one or two columns, and
 * resizeEvent has it fit them to the new width. InstallWheelRule then hooks the finished controls,
 * whose wheel events pass through eventFilter.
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

// The members build on each other in the order of their declaration: the grid needs the content
// widget and the rows need the grid.
TEditorPage::TEditorPage(QWidget* parent)
    : QScrollArea(parent)
    , FContent(new QWidget)
    , FGrid(new QGridLayout(FContent))
    , FRows(FGrid, 270, 300)
{
    setObjectName(QStringLiteral("ScrollBox"));
    FContent->setObjectName(QStringLiteral("pnlPage"));
    FGrid->setHorizontalSpacing(16);
    FGrid->setVerticalSpacing(10);
    setWidget(FContent);
    setWidgetResizable(true);
    // Sideways only when even one column does not fit.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A bar that is always there keeps the viewport width independent of the page height.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QString TEditorPage::CaptionText(const QString& caption)
{
    QString text = caption;
    text.replace(QChar(0x00B6), QLatin1Char('\n'));
    return text;
}

// Reparents the buttons and the input, so the page owns them from here on.
QLabel* TEditorPage::AddSection(const QString& name, const QString& caption, const QList<QWidget*>& lawButtons,
                                QWidget* input)
{
    if (!FEmpty) {
        auto* line = new QFrame(FContent);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        FRows.Add(nullptr, line);
    }
    FEmpty = false;
    auto* left = new QWidget(FContent);
    left->setObjectName(QStringLiteral("pnl") + name + QStringLiteral("Caption"));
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
        // A button that asks for 120 pixels may grow to 170, one that asks for 200 gets 200.
        button->setParent(left);
        // Narrow buttons, but never narrower than their caption ("Angemessenheitsbeschl.").
        button->setMaximumWidth(qMax(170, button->sizeHint().width()));
        column->addWidget(button);
    }
    column->addStretch(1);
    input->setParent(FContent);
    FRows.Add(left, input);
    // Lays the rows out again in the current mode, so that the new section follows it too.
    FRows.Arrange(FRows.TwoColumns());
    return label;
}

void TEditorPage::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // Runs after the base class, when the viewport already has its new size.
    FRows.Fit(viewport()->width());
}

void TEditorPage::InstallWheelRule()
{
    // Covers only the controls that exist now; one added later keeps its own wheel handling.
    for (QWidget* child : FContent->findChildren<QWidget*>())
        child->installEventFilter(this);
    FContent->installEventFilter(this);
}

// Looks at the parents as well, because wheel events of a list or text field arrive at its inner
// viewport.
bool TEditorPage::scrollsItself(QObject* watched) const
{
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
        // The event ends here, so a combo box under the mouse does not change its value while the
        // page scrolls.
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}
