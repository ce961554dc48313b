#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Windows fit into the available area of their screen (the screen without panels and docks),
// frame included: no larger than the area and placed inside it, so that on a small screen no
// menu, title or edge lies beyond it.
namespace ScreenFit {

// The frame rectangle of a window whose frame is `frame` and whose contents were `geometry`,
// fitted into `available`: as large as it was or as the area allows (the contents never below
// `minimum`), inside the area, or centred in it with `centre`. When even the minimum is too
// large, the top left corner (title and menu) stays in the area.
QRect Fitted(const QRect& geometry, const QMargins& frame, const QSize& minimum, const QRect& available, bool centre);

// Fits `window` into the available area of its screen now, in place or centred. Without
// `centre`, a window that has no place of its own yet only gets its size: a dialog centres itself
// on its parent when shown, the window system places the others.
void FitToScreen(QWidget* window, bool centre = false);

// The largest contents that `window` can have on its screen, frame taken off: for windows of a
// fixed size, which cannot be made smaller once they show.
QSize Room(const QWidget* window);

// From now on every window of the application fits as it is shown; call once after the
// application is created. With `keep` false windows are left as they are again.
void KeepWindowsOnScreen(bool keep = true);

} // namespace ScreenFit
