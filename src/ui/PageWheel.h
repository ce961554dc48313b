#pragma once

#include <functional>

class QObject;
class QScrollBar;
class QWheelEvent;

// The wheel on a scrolled page: a quarter of the wheel's delta per turn (30 pixels a notch).
namespace PageWheel {

// Moves `bar` by a quarter of the turn; halves round away from zero, so both directions move alike.
void Scroll(QScrollBar* bar, const QWheelEvent* wheel);

// A turn that reached the page over `watched` (a widget of the page or its viewport): taken, since
// a wheel event nobody accepts travels on to the parents, which would scroll the page again. The
// page moves unless the control under the pointer scrolls itself; such a control at its end hands
// its turns on, and the page stays.
void Take(QScrollBar* bar, QObject* watched, QWheelEvent* wheel, const std::function<bool(QObject*)>& scrollsItself);

} // namespace PageWheel
