#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace tw::platform {

namespace {

QMargins marginsOfShown(const QWidget* window)
{
    if (!window || !window->isVisible() || !window->windowHandle())
        return {};
    return window->windowHandle()->frameMargins();
}

QScreen* screenFor(const QWidget& window, QPoint at)
{
    if (QScreen* screen = QGuiApplication::screenAt(at))
        return screen;
    if (QScreen* screen = window.screen())
        return screen;
    return QGuiApplication::primaryScreen();
}

// A window not shown yet and never resized still has Qt's placeholder size (640 × 480, or 100 × 30
// with a parent); showing it lays it out first. Laying it out now gives the size it will show at;
// it stays "not resized", so that showing it still lays it out as before.
QSize outerSize(QWidget& window)
{
    if (!window.isVisible() && !window.testAttribute(Qt::WA_Resized)) {
        window.adjustSize();
        window.setAttribute(Qt::WA_Resized, false);
    }
    const QMargins frame = expectedFrameMargins(window);
    return window.size().grownBy(frame);
}

} // namespace

QPoint topLeftWithin(const QRect& outer, const QRect& area)
{
    const int x = std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width()));
    const int y = std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height()));
    return {x, y};
}

QMargins expectedFrameMargins(const QWidget& window)
{
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    if (window.isVisible())
        return marginsOfShown(&window);
    // Not shown yet: its frame will be like that of the window it belongs to, or of another one shown.
    // A maximised window may have lost its borders, so a window in its normal state tells better.
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    QList<const QWidget*> others{owner};
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &window && other != owner && !other->windowFlags().testFlag(Qt::FramelessWindowHint))
            others << other;
    }
    QMargins fallback;
    for (const QWidget* other : others) {
        const QMargins m = marginsOfShown(other);
        if (m.isNull())
            continue;
        if (!(other->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            return m;
        if (fallback.isNull())
            fallback = m;
    }
    return fallback;
}

void placeWindow(QWidget& window, QPoint topLeft)
{
    const QScreen* screen = screenFor(window, topLeft);
    if (!screen) {
        window.move(topLeft);
        return;
    }
    window.move(topLeftWithin(QRect(topLeft, outerSize(window)), screen->availableGeometry()));
}

void placeWindowCentred(QWidget& window, const QRect& over)
{
    const QSize outer = outerSize(window);
    placeWindow(window, over.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

} // namespace tw::platform
