/*
 * Checks the two helpers behind a drawing drag: the Ctrl start point, mirrored through the press
 * point, and the limit that keeps a pointer on the page.
 */
#include "canvas/geometry/DrawingDrag.h"

#include <gtest/gtest.h>

#include <limits>

using tw::canvas::centredStart;
using tw::canvas::clampToPage;

TEST(DrawingDrag, CtrlDrawsTheBoxAroundItsStartPoint)
{
    // A box dragged from (1000, 1000) to (1300, 1200) with Ctrl spans (700, 800) to (1300, 1200).
    EXPECT_EQ(centredStart({1000, 1000}, {1300, 1200}), QPoint(700, 800));
    EXPECT_EQ(centredStart({1000, 1000}, {600, 1000}), QPoint(1400, 1000));
}

TEST(DrawingDrag, CtrlStartPointRoundsHalvesToEven)
{
    // Mirroring gives 2000 − 1301.5 = 698.5 and 2000 − 1200.5 = 799.5; the even neighbours lie
    // below the first and above the second.
    EXPECT_EQ(centredStart({1000, 1000}, {1301.5, 1200.5}), QPoint(698, 800));
}

TEST(DrawingDrag, PointerIsKeptOnThePage)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        QPointF pointer;
        QPointF expected;
    } const cases[] = {
        {{17000, 500}, {16840 - 15, 500}},
        {{500, 17000}, {500, 16840 - 12}},
        {{16840, 16840}, {16840, 16840}},
        {{-1, -0.5}, {0, 0}},
        {{nan, nan}, {0, 0}},
        {{0, 11907}, {0, 11907}},
    };
    for (const Case& c : cases) {
        // 15 and 12 are taken off 16840 in x and y only once the pointer is past it.
        const QPointF p = clampToPage(c.pointer, 15, 12);
        EXPECT_EQ(p, c.expected) << c.pointer.x() << ", " << c.pointer.y();
    }
}
