#include "activities/UnEditorPage.h"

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
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    if (FRows > 0) {
        auto* line = new QFrame(FContent);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        FGrid->addWidget(line, FRows++, 0, 1, 2);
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
    FGrid->addWidget(left, FRows, 0, Qt::AlignTop);
    input->setParent(FContent);
    FGrid->addWidget(input, FRows++, 1);
    return label;
}

void TEditorPage::InstallWheelRule()
{
    for (QWidget* child : FContent->findChildren<QWidget*>())
        child->installEventFilter(this);
    FContent->installEventFilter(this);
}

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
        const auto* wheel = static_cast<QWheelEvent*>(event);
        QScrollBar* bar = verticalScrollBar();
        bar->setValue(bar->value() - wheel->angleDelta().y() / 4);
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}
