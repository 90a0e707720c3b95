/*
 * Checks which figure row a press on the canvas picks, given a table of rows and a position in
 * twips. The helpers build rows and tables, and the hit test answers with a row index or with
 * nothing. The cases cover the tolerance around lines and boxes, overlapping figures, rows outside
 * the table's count, positions that are not numbers and coordinates near the 32-bit limits.
 */
#include "canvas/geometry/FigureHitTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using tw::canvas::FigureHitTest;
using tw::overlay::FigureRow;
using tw::overlay::FigureTable;
namespace Kind = tw::overlay::FigureKind;

namespace {

FigureRow row(qint32 kind, qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    // Only the kind and the two points vary between cases; the other five columns are fixed
    // filler.
    return {kind, x1, y1, x2, y2, 1, 0, 0, 0, 0};
}

FigureTable tableOf(std::initializer_list<FigureRow> rows)
{
    FigureTable t;
    // Rows go in the order given, so the position in the list is the index the hit test should
    // return.
    for (const FigureRow& r : rows)
        t.append(r);
    return t;
}

struct HitCase {
    const char* what;
    FigureRow figure;
    double x;
    double y;
    bool hit;
};

} // namespace

TEST(FigureHitTest, PressNearAFigureHitsWithinTheTolerance)
{
    // Lines and boxes differ in their limits. Across a line, a distance of exactly 100 still hits,
    // yet 90 past its end misses. For the 1000-twip box, 9 outside hits and 10 already misses.
    const FigureRow line = row(Kind::Line, 1000, 1000, 3000, 1000);
    const FigureRow reversedLine = row(Kind::Line, 3000, 1000, 1000, 1000);
    const FigureRow upright = row(Kind::Line, 1000, 1000, 1000, 3000);
    const FigureRow box = row(Kind::Box, 1000, 1000, 2000, 2000);
    const HitCase cases[] = {
        {"90 twips below a horizontal line", line, 2000, 1090, true},
        {"110 twips below a horizontal line", line, 2000, 1110, false},
        {"exactly 100 twips above a line", line, 2000, 900, true},
        {"a line drawn right to left", reversedLine, 2000, 1090, true},
        {"beyond the end of a long line", line, 3090, 1000, false},
        {"90 twips beside an upright line", upright, 1090, 2000, true},
        {"110 twips beside an upright line", upright, 890, 2000, false},
        {"inside a box", box, 1500, 1500, true},
        {"9 twips right of a 1000-twip box", box, 2009, 1500, true},
        {"10 twips right of a 1000-twip box", box, 2010, 1500, false},
        {"a box's corner", box, 2000, 2000, true},
        {"a check mark is tested by its box", row(Kind::CheckMark, 940, 1820, 1180, 2045), 1000, 2000,
         true},
        {"a row of an unknown kind", row(999, 0, 0, 500, 500), 250, 250, true},
    };
    for (const HitCase& c : cases) {
        const FigureTable table = tableOf({c.figure});
        // A table with one row leaves no other figure to hit, so only whether there is a result
        // matters, not which index.
        EXPECT_EQ(FigureHitTest(table, c.x, c.y).has_value(), c.hit) << c.what;
    }
}

TEST(FigureHitTest, TheFigureDrawnLaterWins)
{
    const FigureTable table = tableOf({row(Kind::Box, 1000, 1000, 3000, 3000),
                                       row(Kind::Ellipse, 2000, 2000, 4000, 4000),
                                       row(Kind::Line, 5000, 5000, 6000, 5000)});
    // (2500, 2500) lies in both the box and the ellipse, and the higher index wins. The next two
    // points lie in just one of them, which shows that the earlier row can still be reached.
    EXPECT_EQ(FigureHitTest(table, 2500, 2500), 1);
    EXPECT_EQ(FigureHitTest(table, 1500, 1500), 0);
    EXPECT_EQ(FigureHitTest(table, 3500, 3500), 1);
    EXPECT_EQ(FigureHitTest(table, 5500, 5050), 2);
    EXPECT_EQ(FigureHitTest(table, 8000, 8000), std::nullopt);
}

TEST(FigureHitTest, RowsBeyondTheCountAreNotHit)
{
    FigureTable table = tableOf({row(Kind::Box, 0, 0, 1000, 1000)});
    table.remove(0); // one empty row (0, 0)–(0, 0) stays stored
    // The point is exactly where the emptied row lies, so a search through stored rows instead of
    // counted ones would hit it.
    EXPECT_EQ(FigureHitTest(table, 0, 0), std::nullopt);

    table = tableOf({row(Kind::Box, 0, 0, 1000, 1000), row(Kind::Box, 0, 0, 1000, 1000)});
    table.resetCount();
    EXPECT_EQ(FigureHitTest(table, 500, 500), std::nullopt);

    EXPECT_EQ(FigureHitTest(FigureTable{}, 0, 0), std::nullopt);
}

TEST(FigureHitTest, PressWithoutAPositionHitsNothing)
{
    const FigureTable table = tableOf({row(Kind::Box, 0, 0, 1000, 1000)});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Comparisons with NaN are false, so a test that only rejects positions outside the box would
    // let it through. Each coordinate is tried alone because one valid value must not be enough.
    EXPECT_EQ(FigureHitTest(table, nan, 500), std::nullopt);
    EXPECT_EQ(FigureHitTest(table, 500, nan), std::nullopt);
}

TEST(FigureHitTest, ProductsOfLargeCoordinatesDoNotOverflow)
{
    // 32-bit products would wrap here and hit.
    const FigureTable table = tableOf({row(Kind::Box, -2000000000, 0, 2000000000, 100)});
    // The box is 4,000,000,000 wide, more than a signed 32-bit integer holds, so even the
    // difference of its x values needs a wider type.
    EXPECT_EQ(FigureHitTest(table, 0, 50), 0);
    EXPECT_EQ(FigureHitTest(table, 0, 100000), std::nullopt);
}
