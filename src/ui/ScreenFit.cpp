#include "ui/ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {

QMargins marginsOf(const QWidget* window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

// The frame that the window system gives this window: none for a frameless one, its own once it
// is shown, else that of another window already framed, else the style's idea of a title bar.
QMargins frameOf(const QWidget* window, bool* guessed)
{
    *guessed = false;
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return QMargins();
    if (window->isVisible() && window->frameGeometry() != window->geometry())
        return marginsOf(window);
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && other->windowType() != Qt::Popup
            && other->frameGeometry() != other->geometry())
            return marginsOf(other);
    }
    *guessed = true;
    const int border = window->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    return QMargins(border, window->style()->pixelMetric(QStyle::PM_TitleBarHeight), border, border);
}

QScreen* screenOf(const QWidget* window)
{
    if (window->isVisible() || window->testAttribute(Qt::WA_Moved)) {
        if (QScreen* at = QGuiApplication::screenAt(window->frameGeometry().center()))
            return at;
    }
    if (const QWidget* parent = window->parentWidget())
        return parent->window()->screen();
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

bool fits(const QWidget* widget)
{
    if (!widget->isWindow())
        return false;
    switch (widget->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

const char* const FrameGuessed = "screenFitFrameGuessed";

class TKeepOnScreen final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every event of the application passes here: the cheap tests first.
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Move) || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!fits(widget))
            return false;
        if (type == QEvent::Show && !event->spontaneous()) {
            ScreenFit::FitToScreen(widget);
        } else if (type == QEvent::Move && widget->property(FrameGuessed).toBool() && widget->isVisible()
                   && widget->frameGeometry() != widget->geometry()) {
            // The window system has framed the window: fit it once more when the real frame,
            // larger than the guess, reaches beyond the right or bottom edge. (While it frames a
            // window, the window system may report it at the screen's corner for a moment.)
            widget->setProperty(FrameGuessed, QVariant());
            const QScreen* screen = screenOf(widget);
            const QRect frame = widget->frameGeometry();
            if (screen
                && (frame.right() > screen->availableGeometry().right()
                    || frame.bottom() > screen->availableGeometry().bottom()))
                ScreenFit::FitToScreen(widget);
        }
        return false;
    }
};

} // namespace

namespace ScreenFit {

QRect Fitted(const QRect& geometry, const QMargins& frame, const QSize& minimum, const QRect& available, bool centre)
{
    const QSize extra(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize contents = geometry.size().boundedTo(available.size() - extra).expandedTo(minimum);
    const QSize outer = contents + extra;
    QPoint place = centre ? available.topLeft()
                                + QPoint((available.width() - outer.width()) / 2,
                                         (available.height() - outer.height()) / 2)
                          : geometry.topLeft() - QPoint(frame.left(), frame.top());
    place.setX(qMax(available.left(), qMin(place.x(), available.right() + 1 - outer.width())));
    place.setY(qMax(available.top(), qMin(place.y(), available.bottom() + 1 - outer.height())));
    return QRect(place, outer);
}

void FitToScreen(QWidget* window, bool centre)
{
    const QScreen* screen = screenOf(window);
    if (!screen)
        return;
    bool guessed = false;
    const QMargins frame = frameOf(window, &guessed);
    // A window's position is that of its frame, framed yet or not.
    const QRect geometry(window->pos() + QPoint(frame.left(), frame.top()), window->size());
    const QRect outer = Fitted(geometry, frame, window->minimumSize(), screen->availableGeometry(), centre);
    const QSize contents = outer.size() - QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    if (contents != window->size())
        window->resize(contents);
    // A window that has no place yet is placed by its dialog or by the window system.
    if ((centre || window->testAttribute(Qt::WA_Moved)) && outer.topLeft() != window->pos())
        window->move(outer.topLeft());
    window->setProperty(FrameGuessed, guessed && window->isVisible() ? QVariant(true) : QVariant());
}

QSize Room(const QWidget* window)
{
    const QScreen* screen = screenOf(window);
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    bool guessed = false;
    const QMargins frame = frameOf(window, &guessed);
    return screen->availableGeometry().size() - QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}

void KeepWindowsOnScreen(bool keep)
{
    static QPointer<TKeepOnScreen> filter;
    if (!keep) {
        delete filter;
        return;
    }
    if (filter || !qApp)
        return;
    filter = new TKeepOnScreen(qApp);
    qApp->installEventFilter(filter);
}

} // namespace ScreenFit
