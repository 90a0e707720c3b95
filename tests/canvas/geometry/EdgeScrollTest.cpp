/*
 * Exercises scrolling while something is dragged near the edge of the visible window, for a
 * figure's pointer, a label's box and a pointer over a label. Each check feeds a position and a
 * window with two scroll bars into the function and compares the bars that come back. A bar that
 * still has room moves by a fixed step, 21 horizontally or 30 vertically, held within its range. A
 * bar already at its end stops the scrolling, and edges not yet looked at are then skipped, the
 * horizontal ones being looked at first.
 */
#include "canvas/geometry/EdgeScroll.h"

#include <gtest/gtest.h>

using namespace tw::canvas;

namespace {

// A window 12000 × 9000 twips; the figure margins put the scrolling edges at x > 11595, x < 150,
// y > 7710 and y < 240 (margin-area twips), the label margins the bottom one at y > 7130.
DragWindow window(ScrollBar horizontal, ScrollBar vertical, QPointF canvasOrigin = {0, 0})
{
    // The origin shifts canvas positions into the window: with −3000, a pointer at x 14600 lies at
    // 11600, just past the right margin of 11595.
    return DragWindow{canvasOrigin, QSizeF(12000, 9000), ScrollBars{horizontal, vertical}};
}

// The pair is the bar's value and its maximum, with 0 as the lowest value. From 100 a step in
// either direction fits, so this bar moves and doesn't stop.
const ScrollBar kMiddle{100, 500};
const ScrollBar kAtEnd{500, 500};
const ScrollBar kAtStart{0, 500};

struct FigureDragCase {
    const char* what;
    QPointF pointer;
    DragWindow window;
    ScrollBars bars;
    QPointF pointerAfter;
};

} // namespace

TEST(EdgeScroll, FigureDragScrollsOrStopsAtThePageEdge)
{
    const FigureDragCase cases[] = {
        {"in the middle nothing happens", {6000, 4000}, window(kMiddle, kMiddle), {kMiddle, kMiddle},
         {6000, 4000}},
        {"right edge scrolls right by 21", {11600, 4000}, window(kMiddle, kMiddle),
         {{121, 500}, kMiddle}, {11600, 4000}},
        {"right edge with the bar at its maximum ends at 16840", {11600, 4000},
         window(kAtEnd, kMiddle), {kAtEnd, kMiddle}, {16840, 4000}},
        {"right edge never scrolls past the maximum", {11600, 4000}, window({490, 500}, kMiddle),
         {{500, 500}, kMiddle}, {11600, 4000}},
        {"left edge scrolls left by 21", {100, 4000}, window(kMiddle, kMiddle),
         {{79, 500}, kMiddle}, {100, 4000}},
        {"left edge never scrolls before 0", {100, 4000}, window({10, 500}, kMiddle),
         {{0, 500}, kMiddle}, {100, 4000}},
        {"left edge with the bar at 0 ends at 0", {100, 4000}, window(kAtStart, kMiddle),
         {kAtStart, kMiddle}, {0, 4000}},
        {"bottom edge scrolls down by 30", {6000, 7800}, window(kMiddle, kMiddle),
         {kMiddle, {130, 500}}, {6000, 7800}},
        {"bottom edge with the bar at its maximum ends at 16840", {6000, 7800},
         window(kMiddle, kAtEnd), {kMiddle, kAtEnd}, {6000, 16840}},
        {"top edge scrolls up by 30", {6000, 200}, window(kMiddle, kMiddle), {kMiddle, {70, 500}},
         {6000, 200}},
        {"top edge with the bar at 0 ends at 0", {6000, 200}, window(kMiddle, kAtStart),
         {kMiddle, kAtStart}, {6000, 0}},
        {"a corner scrolls both bars", {11600, 7800}, window(kMiddle, kMiddle),
         {{121, 500}, {130, 500}}, {11600, 7800}},
        {"a clamped x skips the vertical scrolling", {11600, 7800}, window(kAtEnd, kMiddle),
         {kAtEnd, kMiddle}, {16840, 7800}},
        {"the canvas's place in the window counts", {14600, 4000},
         window(kMiddle, kMiddle, {-3000, 0}), {{121, 500}, kMiddle}, {14600, 4000}},
        {"a page without scrolling stops at once", {11600, 4000}, window({0, 0}, {0, 0}),
         {{0, 0}, {0, 0}}, {16840, 4000}},
    };
    for (const FigureDragCase& c : cases) {
        // The returned pointer differs from the given one only where a bar could not move: that
        // coordinate then jumps to the page limit, 0 or 16840. A partial step counts as scrolling,
        // so from 490 the bar goes to 500 and the pointer stays.
        const FigureDragScroll result = scrollDuringFigureDrag(c.pointer, c.window);
        EXPECT_EQ(result.bars, c.bars) << c.what;
        EXPECT_EQ(result.pointer, c.pointerAfter) << c.what;
    }
}

TEST(EdgeScroll, DraggedLabelScrollsByItsBoxUntilTheBarIsAtItsEnd)
{
    // The label's right edge crosses the margin although its left does not.
    const QRectF nearRight(11000, 4000, 700, 300);
    // 11000 + 700 puts the right edge at 11700, past 11595, so the bar goes from 100 to 121.
    EXPECT_EQ(scrollForDraggedLabel(nearRight, window(kMiddle, kMiddle)),
              (ScrollBars{{121, 500}, kMiddle}));

    // At the end the remaining edges are not looked at: the bottom does not scroll either.
    const QRectF nearRightAndBottom(11000, 7000, 700, 300);
    // The bottom edge at 7300 is past 7130 and the vertical bar has room, so a result of 130 there
    // would mean that the stop on the right was ignored.
    EXPECT_EQ(scrollForDraggedLabel(nearRightAndBottom, window(kAtEnd, kMiddle)),
              (ScrollBars{kAtEnd, kMiddle}));

    // Labels keep a wider margin at the bottom than pointers do.
    const QRectF nearBottom(6000, 7000, 500, 200); // bottom edge at 7200
    EXPECT_EQ(scrollForDraggedLabel(nearBottom, window(kMiddle, kMiddle)),
              (ScrollBars{kMiddle, {130, 500}}));
    // The same height of 7200 is past the label margin of 7130 but short of the pointer margin of
    // 7710, so nothing moves.
    EXPECT_EQ(scrollForPointerOverLabel({6000, 7200}, window(kMiddle, kMiddle)),
              (ScrollBars{kMiddle, kMiddle}));

    const QRectF nearTopLeft(120, 200, 500, 200);
    // Here the left and top edges are the ones that count: 120 is below 150 and 200 is below 240,
    // giving 100 − 21 and 100 − 30.
    EXPECT_EQ(scrollForDraggedLabel(nearTopLeft, window(kMiddle, kMiddle)),
              (ScrollBars{{79, 500}, {70, 500}}));
}

TEST(EdgeScroll, PointerOverALabelScrollsInTheSameSteps)
{
    EXPECT_EQ(scrollForPointerOverLabel({11600, 7800}, window(kMiddle, kMiddle)),
              (ScrollBars{{121, 500}, {130, 500}}));
    // The left bar is already at 0, so the top edge is skipped although 200 is inside its margin
    // and the vertical bar could move.
    EXPECT_EQ(scrollForPointerOverLabel({100, 200}, window(kAtStart, kMiddle)),
              (ScrollBars{kAtStart, kMiddle}));
    EXPECT_EQ(scrollForPointerOverLabel({6000, 7800}, window(kMiddle, kAtEnd)),
              (ScrollBars{kMiddle, kAtEnd}));
}

TEST(EdgeScroll, SharedRuleReportsTheEdgeThatStopped)
{
    const auto edge = [](QPointF p, ScrollBar h, ScrollBar v) {
        // A rectangle without size makes all four edges fall on the pointer, which lets the box
        // rule serve for a point as well.
        return scrollAtEdges(QRectF(p, QSizeF(0, 0)), window(h, v), PointerMargins).stoppedAt;
    };
    EXPECT_EQ(edge({11600, 4000}, kAtEnd, kMiddle), ScrollEdge::Right);
    EXPECT_EQ(edge({100, 4000}, kAtStart, kMiddle), ScrollEdge::Left);
    EXPECT_EQ(edge({6000, 7800}, kMiddle, kAtEnd), ScrollEdge::Bottom);
    EXPECT_EQ(edge({6000, 200}, kMiddle, kAtStart), ScrollEdge::Top);
    // Both bars have room here, and an edge that scrolls is not reported as a stop.
    EXPECT_EQ(edge({11600, 7800}, kMiddle, kMiddle), ScrollEdge::None);
    // The right edge scrolls and the check goes on to the top, where the bar is at 0. The reported
    // edge is thus the one that stopped, not the first one crossed.
    EXPECT_EQ(edge({11600, 200}, kMiddle, kAtStart), ScrollEdge::Top);
}
