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

QSize outerSize(const QWidget& window)
{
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
    // Not shown yet: its frame will be like that of the window it belongs to, or another one shown.
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    if (const QMargins m = marginsOfShown(owner); !m.isNull())
        return m;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &window || other->windowFlags().testFlag(Qt::FramelessWindowHint))
            continue;
        if (const QMargins m = marginsOfShown(other); !m.isNull())
            return m;
    }
    return {};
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
