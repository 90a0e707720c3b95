/*
 * Covers moving and resizing a figure row. A press turns the row into offsets from the pointer to
 * its two points, and each later pointer position is combined with those offsets to give the new
 * box, so the figure keeps its place under the pointer. Resizing keeps the first point and scales
 * the distance to the second, and a separate check tells which kinds may be resized.
 */
#include "canvas/geometry/FigureMove.h"

#include <gtest/gtest.h>

using namespace tw::canvas;
using tw::overlay::FigureRow;

namespace {

FigureRow box(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    return {4, x1, y1, x2, y2, 1, 0, 0, 0, 0};
}

} // namespace

TEST(FigureMove, GrabOffsetsMeasureFromThePointerToBothPoints)
{
    // Offsets are listed as left, right, top, bottom, whereas a box is x1, y1, x2, y2. Left and
    // top are pointer minus first point, right and bottom second point minus pointer.
    EXPECT_EQ(grabOffsets(box(1000, 1000, 2000, 1500), 1200, 1100), (GrabOffsets{200, 800, 100, 400}));
    // A row drawn from bottom-right to top-left has negative offsets.
    EXPECT_EQ(grabOffsets(box(2000, 1500, 1000, 1000), 1200, 1100),
              (GrabOffsets{-800, -200, -400, -100}));
    // Halves go to the even neighbour.
    EXPECT_EQ(grabOffsets(box(1000, 1000, 2000, 1500), 1200.5, 1100.5),
              (GrabOffsets{200, 800, 100, 400}));
    EXPECT_EQ(grabOffsets(box(1000, 1000, 2000, 1500), 1201.5, 1101.5),
              (GrabOffsets{202, 798, 102, 398}));
}

TEST(FigureMove, GrabOffsetsBeyondSixteenBitsAreHeldAtTheLimit)
{
    // The left offset would be 0 − (−40000) = 40000 and is held at 32767; the right one is exactly
    // 32767 and just fits.
    const GrabOffsets g = grabOffsets(box(-40000, 0, 32767, 100), 0, 50);
    EXPECT_EQ(g.left, 32767);
    EXPECT_EQ(g.right, 32767);
}

TEST(FigureMove, DraggingMovesAllFourCoordinatesByTheDistance)
{
    for (const FigureRow& row : {box(1000, 1000, 2000, 1500), box(2000, 1500, 1000, 1000)}) {
        const GrabOffsets g = grabOffsets(row, 1200, 1100);
        EXPECT_EQ(movedBox(g, 1200, 1100), figureBox(row)) << "a press without a move";
        const FigureBox moved = movedBox(g, 1500, 900);
        // The reversed row must keep its point order, so the result is compared column by column
        // and not as a normalised rectangle.
        EXPECT_EQ(moved, (FigureBox{row[1] + 300, row[2] - 200, row[3] + 300, row[4] - 200}));
        EXPECT_EQ(movedDistance(row, g, 1500, 900), QPointF(300, -200));
    }
}

TEST(FigureMove, MovedFigureMayLeaveThePage)
{
    const FigureRow row = box(100, 100, 600, 400);
    const GrabOffsets g = grabOffsets(row, 300, 200);
    EXPECT_EQ(movedBox(g, 0, 0), (FigureBox{-200, -100, 300, 200}));
}

TEST(FigureMove, ResizeScalesFromTheFirstPoint)
{
    const FigureRow picture{12, 1000, 2000, 5500, 4250, 0, 0, 0, 0, 0};
    EXPECT_EQ(resizedBox(picture, 1.5), (FigureBox{1000, 2000, 7750, 5375}));
    EXPECT_EQ(resizedBox(picture, 1.0), figureBox(picture));
    // The second point lies up and left of the first, so doubling moves it further that way: 2000
    // − 2 × 1000 = 0 and 1500 − 2 × 500 = 500.
    EXPECT_EQ(resizedBox(box(2000, 1500, 1000, 1000), 2.0), (FigureBox{2000, 1500, 0, 500}));
    // 1000 + 50.5 and 1000 + 51.5: halves to even.
    EXPECT_EQ(resizedBox(box(1000, 1000, 1101, 1103), 0.5), (FigureBox{1000, 1000, 1050, 1052}));
}

TEST(FigureMove, OnlyFiguresAndPicturesOfKnownKindsAreResized)
{
    for (qint32 kind = 1; kind <= 14; ++kind)
        EXPECT_TRUE(isResizableKind(kind)) << kind;
    for (qint32 kind : {51, 54, 55, 101})
        EXPECT_TRUE(isResizableKind(kind)) << kind;
    for (qint32 kind : {-1, 0, 15, 50, 52, 100, 102, 122, 999})
        EXPECT_FALSE(isResizableKind(kind)) << kind;
}
