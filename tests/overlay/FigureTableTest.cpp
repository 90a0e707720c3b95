/*
 * Puts a figure table through append, insert, remove and resetCount, then reads it back through
 * count, row and storedRows. The count and the number of stored rows are checked separately
 * because they differ in two states: after the only row is removed, and after a reset. The corner
 * values given to box double as labels, so the x1 read back shows which row landed where.
 */
#include "overlay/FigureTable.h"

#include <gtest/gtest.h>

using tw::overlay::FigureRow;
using tw::overlay::FigureTable;
namespace Kind = tw::overlay::FigureKind;

namespace {

// The kind goes in column 0 and the corners in columns 1 to 4, so the tests read x1 as row(i)[1].
FigureRow box(qint32 x1, qint32 y1, qint32 x2, qint32 y2) { return {Kind::Box, x1, y1, x2, y2, 1, 0, 0, 0, 0}; }

} // namespace

TEST(FigureTable, RowsAreAppendedInOrder)
{
    FigureTable t;
    t.append(box(1, 1, 2, 2));
    t.append(box(3, 3, 4, 4));
    ASSERT_EQ(t.count(), 2);
    EXPECT_EQ(t.row(0)[1], 1);
    EXPECT_EQ(t.row(1)[1], 3);
    EXPECT_EQ(t.storedRows(), 2);
}

TEST(FigureTable, DeletingARowClosesTheGap)
{
    FigureTable t;
    for (int i = 0; i < 4; ++i)
        t.append(box(i, i, i + 10, i + 10));
    // The x1 values start as 0, 1, 2, 3; without row 1 they read 0, 2, 3.
    t.remove(1);
    ASSERT_EQ(t.count(), 3);
    EXPECT_EQ(t.row(0)[1], 0);
    EXPECT_EQ(t.row(1)[1], 2);
    EXPECT_EQ(t.row(2)[1], 3);
    EXPECT_EQ(t.storedRows(), 3);
}

TEST(FigureTable, DeletingTheOnlyRowLeavesOneEmptyRow)
{
    FigureTable t;
    t.append(box(5, 5, 50, 50));
    t.remove(0);
    EXPECT_EQ(t.count(), 0);
    // The row that stays stored is all zeros, not the old box, so row(0) can still be read at
    // count 0.
    ASSERT_EQ(t.storedRows(), 1);
    EXPECT_EQ(t.row(0), FigureRow{});
}

TEST(FigureTable, DeletingOutsideTheTableChangesNothing)
{
    FigureTable t;
    t.append(box(5, 5, 50, 50));
    t.remove(3);
    t.remove(-1);
    EXPECT_EQ(t.count(), 1);
}

struct ClampCase {
    qint32 kind;
    qint32 x2, y2;
    qint32 storedX2, storedY2;
};

class FigureTableClamp : public ::testing::TestWithParam<ClampCase> {};

// The two coordinates are limited independently: 50000, 10 becomes 32767, 10.
TEST_P(FigureTableClamp, PictureCornerBeyond32767IsStoredAs32767)
{
    const ClampCase c = GetParam();
    FigureTable t;
    t.append({c.kind, 100, 100, c.x2, c.y2, 0, 0, 0, 0, 0});
    EXPECT_EQ(t.row(0)[3], c.storedX2);
    EXPECT_EQ(t.row(0)[4], c.storedY2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FigureTableClamp,
                         ::testing::Values(ClampCase{Kind::Picture, 40000, 33000, 32767, 32767},
                                           ClampCase{Kind::AlphaPicture, 1000, 32768, 1000, 32767},
                                           ClampCase{Kind::PngKeyedPicture, 32767, 32767, 32767, 32767},
                                           ClampCase{Kind::GifKeyedPicture, 50000, 10, 32767, 10},
                                           ClampCase{Kind::StampedPicture, 32800, 32800, 32767, 32767},
                                           // Drawn figures keep their coordinates.
                                           ClampCase{Kind::Box, 40000, 33000, 40000, 33000},
                                           ClampCase{Kind::CheckMark, 40000, 33000, 40000, 33000}));

TEST(FigureTable, AfterTheCountIsResetANewRowBecomesRowZero)
{
    FigureTable t;
    t.append(box(1, 1, 2, 2));
    t.append(box(3, 3, 4, 4));
    t.resetCount();
    EXPECT_EQ(t.count(), 0);
    EXPECT_EQ(t.storedRows(), 2); // the stored rows stay until a new row is added
    // The new row replaces both leftovers, so storedRows falls from 2 to 1 instead of growing to
    // 3.
    t.append(box(7, 7, 8, 8));
    ASSERT_EQ(t.count(), 1);
    EXPECT_EQ(t.storedRows(), 1);
    EXPECT_EQ(t.row(0)[1], 7);
}

TEST(FigureTable, InsertPutsARowBackAtItsNumber)
{
    FigureTable t;
    t.append(box(0, 0, 1, 1));
    t.append(box(2, 2, 3, 3));
    // The row at 1 moves up to 2 and is not overwritten.
    t.insert(1, box(9, 9, 10, 10));
    ASSERT_EQ(t.count(), 3);
    EXPECT_EQ(t.row(1)[1], 9);
    EXPECT_EQ(t.row(2)[1], 2);
}
