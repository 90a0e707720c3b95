// Scrolling the page while something is dragged near the edges of the window.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace tw::canvas {

// One scroll bar of the page: its value and maximum (the minimum is 0).
struct ScrollBar {
    int value = 0;
    int maximum = 0;

    bool atStart() const { return value <= 0; }
    bool atEnd() const { return value >= maximum; }
    friend bool operator==(const ScrollBar&, const ScrollBar&) = default;
};

struct ScrollBars {
    ScrollBar horizontal;
    ScrollBar vertical;
    friend bool operator==(const ScrollBars&, const ScrollBars&) = default;
};

// The window a drag happens in: where the canvas sits in the margin area, the main window's
// inner size and the page's scroll bars, all in twips.
struct DragWindow {
    QPointF canvasOrigin; // the canvas's left and top within the margin area
    QSizeF innerSize;     // the main window's inner width and height
    ScrollBars bars;
};

// How close to each window edge a dragged thing starts the page scrolling, in twips.
struct ScrollMargins {
    double right;
    double left;
    double bottom;
    double top;
};

// Figures and pointers: right 255 + 150, left 150, bottom 675 + 375 + 240, top 240.
inline constexpr ScrollMargins PointerMargins{405, 150, 1290, 240};
// Text labels and the selection markers, which are taller: bottom 675 + 375 + 820.
inline constexpr ScrollMargins LabelMargins{405, 150, 1870, 240};

// Scroll steps of one pointer event, in twips.
inline constexpr int HorizontalScrollStep = 21;
inline constexpr int VerticalScrollStep = 30;

enum class ScrollEdge { None, Right, Left, Bottom, Top };

struct EdgeScrollResult {
    ScrollBars bars;
    // The edge whose scroll bar was already at its end; the edges after it were not looked at.
    ScrollEdge stoppedAt = ScrollEdge::None;
};

// The shared rule: `bounds` (in margin-area twips) is tested against the right, left, bottom and
// top margins in that order. Beyond an edge the bar moves one step towards it, never past its end;
// when the bar is already at that end the remaining edges are skipped and the edge is reported.
EdgeScrollResult scrollAtEdges(const QRectF& bounds, const DragWindow& window,
                               const ScrollMargins& margins);

// A figure being drawn or moved: the pointer (page twips) near an edge scrolls the page, and when
// the page cannot scroll further that way the pointer is put on the page's end (x or y = 16840 or 0).
struct FigureDragScroll {
    ScrollBars bars;
    QPointF pointer;
};
FigureDragScroll scrollDuringFigureDrag(QPointF pointer, const DragWindow& window);

// A text label dragged directly, or the anchor marker of a group drag over the canvas: the
// element's box (page twips) near an edge scrolls the page until the bar is at its end.
ScrollBars scrollForDraggedLabel(const QRectF& boxOnPage, const DragWindow& window);

// A group drag over a text label: the pointer (page twips) near an edge scrolls the page in the
// same steps, with the figure margins.
ScrollBars scrollForPointerOverLabel(QPointF pointer, const DragWindow& window);

} // namespace tw::canvas
