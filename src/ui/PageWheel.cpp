/*
 * Turns wheel events into scroll bar moves, leaving the bar alone over a self-scrolling child.
 */
#include "ui/PageWheel.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace PageWheel {

void Scroll(QScrollBar* bar, const QWheelEvent* wheel)
{
    // Turning away from the user gives a positive delta but must lower the value: 120 takes off
    // 30.
    bar->setValue(bar->value() - static_cast<int>(std::lround(wheel->angleDelta().y() / 4.0)));
}

void Take(QScrollBar* bar, QObject* watched, QWheelEvent* wheel, const std::function<bool(QObject*)>& scrollsItself)
{
    wheel->accept();
    const auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* under = widget ? widget->childAt(wheel->position().toPoint()) : nullptr;
    if (!under || !scrollsItself(under))
        Scroll(bar, wheel);
}

} // namespace PageWheel
