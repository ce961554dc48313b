#include "ui/Marking.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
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
        FControl->setPalette(FPalette);
        FControl->setAutoFillBackground(FAutoFill);
        deleteLater();
        setParent(nullptr);
    }

private:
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
            connect(view, &QAbstractItemView::clicked, this, reset);
            if (view->selectionModel())
                connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, reset);
        } else if (qobject_cast<QGroupBox*>(control)) {
            for (QAbstractButton* child : control->findChildren<QAbstractButton*>())
                connect(child, &QAbstractButton::toggled, this, reset);
        }
    }

    QWidget* FControl;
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
