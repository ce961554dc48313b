#include "ui/Marking.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace Marking {
namespace {

const QColor MarkColor(255, 255, 0);

// Child of a marked control: its colours before the marking, and the connections that end it.
class TMark final : public QObject
{
public:
    explicit TMark(QWidget* control)
        : QObject(control)
        , FControl(control)
        , FPalette(control->palette())
        , FAutoFill(control->autoFillBackground())
    {
        QPalette yellow = FPalette;
        yellow.setColor(QPalette::Base, MarkColor);
        yellow.setColor(QPalette::Window, MarkColor);
        yellow.setColor(QPalette::Button, MarkColor);
        control->setPalette(yellow);
        control->setAutoFillBackground(true);
        watch(control);
    }

    void Restore()
    {
        // A change may arrive again before this object is gone; the control may be marked anew.
        if (FDone)
            return;
        FDone = true;
        if (FView) {
            FView->removeEventFilter(this);
            FView->viewport()->removeEventFilter(this);
        }
        FControl->setPalette(FPalette);
        FControl->setAutoFillBackground(FAutoFill);
        deleteLater();
        setParent(nullptr);
    }

protected:
    // Lists: a click or a key in the list is the user's answer. The list taking the focus (and
    // with it a current row) when the dialog is active again after the message is none.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            Restore();
            break;
        case QEvent::KeyPress:
            if (watched == FView && isInput(static_cast<QKeyEvent*>(event)))
                Restore();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Tab and Shift+Tab leave the list; modifiers alone do nothing in it.
    static bool isInput(const QKeyEvent* key)
    {
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
            return false;
        default:
            return true;
        }
    }

    void watch(QWidget* control)
    {
        const auto reset = [this] { Restore(); };
        if (auto* line = qobject_cast<QLineEdit*>(control))
            connect(line, &QLineEdit::textChanged, this, reset);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
            connect(plain, &QPlainTextEdit::textChanged, this, reset);
        else if (auto* rich = qobject_cast<QTextEdit*>(control))
            connect(rich, &QTextEdit::textChanged, this, reset);
        else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, reset);
            connect(combo, &QComboBox::editTextChanged, this, reset);
        } else if (auto* button = qobject_cast<QAbstractButton*>(control))
            connect(button, &QAbstractButton::toggled, this, reset);
        else if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
            FView = view;
            view->installEventFilter(this);
            view->viewport()->installEventFilter(this);
            // A row ticked, added or deleted (by the list's own buttons) is a choice, too.
            if (QAbstractItemModel* model = view->model()) {
                connect(model, &QAbstractItemModel::dataChanged, this, reset);
                connect(model, &QAbstractItemModel::rowsInserted, this, reset);
                connect(model, &QAbstractItemModel::rowsRemoved, this, reset);
            }
        } else if (qobject_cast<QGroupBox*>(control)) {
            for (QAbstractButton* child : control->findChildren<QAbstractButton*>())
                connect(child, &QAbstractButton::toggled, this, reset);
        }
    }

    QWidget* FControl;
    QAbstractItemView* FView = nullptr;
    QPalette FPalette;
    bool FAutoFill;
    bool FDone = false;
};

TMark* markOf(const QWidget* control)
{
    if (!control)
        return nullptr;
    for (QObject* child : control->children()) {
        if (auto* mark = dynamic_cast<TMark*>(child))
            return mark;
    }
    return nullptr;
}

} // namespace

void Mark(QWidget* control)
{
    if (control && !markOf(control))
        new TMark(control);
}

void Unmark(QWidget* control)
{
    if (TMark* mark = markOf(control))
        mark->Restore();
}

bool IsMarked(const QWidget* control)
{
    return markOf(control) != nullptr;
}

} // namespace Marking
