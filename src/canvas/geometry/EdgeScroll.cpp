/*
 * Works out new scroll bar values for something dragged near a window edge, and returns them
 * instead of applying them. Each entry point shifts page coordinates by the canvas origin and
 * hands them, with its margins, to one shared edge test that changes a copy of the bars. The
 * figure drag also uses the edge reported there to place the pointer; the label variants return
 * the bars alone.
 */
#include "canvas/geometry/EdgeScroll.h"

#include "canvas/geometry/DrawingDrag.h"

#include <algorithm>

namespace tw::canvas {

namespace {

void stepForward(ScrollBar& bar, int step)
{
    // Capping before adding makes the last step end on the maximum: value 95, maximum 100 and step
    // 21 give min(95, 79) + 21 = 100.
    bar.value = std::min(bar.value, bar.maximum - step) + step;
}

void stepBack(ScrollBar& bar, int step)
{
    // The mirror case ends on 0: value 10 and step 21 give 21 − 21.
    bar.value = std::max(bar.value, step) - step;
}

EdgeScrollResult stopped(EdgeScrollResult result, ScrollEdge edge)
{
    // Steps already taken for earlier edges stay in the result.
    result.stoppedAt = edge;
    return result;
}

QRectF onWindow(const QRectF& onPage, const DragWindow& window)
{
    return onPage.translated(window.canvasOrigin);
}

} // namespace

EdgeScrollResult scrollAtEdges(const QRectF& bounds, const DragWindow& window,
                               const ScrollMargins& margins)
{
    EdgeScrollResult result{window.bars, ScrollEdge::None};
    ScrollBar& h = result.bars.horizontal;
    ScrollBar& v = result.bars.vertical;

    if (bounds.right() > window.innerSize.width() - margins.right) {
        if (h.atEnd())
            return stopped(result, ScrollEdge::Right);
        stepForward(h, HorizontalScrollStep);
    }
    // Not an else: a box reaching past both side margins steps forward and then back, and this
    // test reads the bar as the first step left it.
    if (bounds.left() < margins.left) {
        if (h.atStart())
            return stopped(result, ScrollEdge::Left);
        stepBack(h, HorizontalScrollStep);
    }
    if (bounds.bottom() > window.innerSize.height() - margins.bottom) {
        if (v.atEnd())
            return stopped(result, ScrollEdge::Bottom);
        stepForward(v, VerticalScrollStep);
    }
    if (bounds.top() < margins.top) {
        if (v.atStart())
            return stopped(result, ScrollEdge::Top);
        stepBack(v, VerticalScrollStep);
    }
    return result;
}

FigureDragScroll scrollDuringFigureDrag(QPointF pointer, const DragWindow& window)
{
    const EdgeScrollResult scrolled =
        scrollAtEdges(onWindow(QRectF(pointer, QSizeF(0, 0)), window), window, PointerMargins);
    // One coordinate at most is replaced; after an ordinary scroll step the pointer comes back as
    // it was passed in.
    switch (scrolled.stoppedAt) {
    case ScrollEdge::Right: pointer.setX(PageLimit); break;
    case ScrollEdge::Left: pointer.setX(0); break;
    case ScrollEdge::Bottom: pointer.setY(PageLimit); break;
    case ScrollEdge::Top: pointer.setY(0); break;
    case ScrollEdge::None: break;
    }
    return {scrolled.bars, pointer};
}

ScrollBars scrollForDraggedLabel(const QRectF& boxOnPage, const DragWindow& window)
{
    return scrollAtEdges(onWindow(boxOnPage, window), window, LabelMargins).bars;
}

ScrollBars scrollForPointerOverLabel(QPointF pointer, const DragWindow& window)
{
    return scrollAtEdges(onWindow(QRectF(pointer, QSizeF(0, 0)), window), window, PointerMargins)
        .bars;
}

} // namespace tw::canvas
