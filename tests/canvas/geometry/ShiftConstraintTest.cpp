/*
 * Checks how Shift constrains a drag from a fixed start point, depending on the tool mode. With
 * the line tool the direction snaps to a multiple of 15° and one coordinate of the pointer is
 * kept; the other tools tried here stretch the shorter side to the longer one.
 */
#include "canvas/geometry/ShiftConstraint.h"

#include <gtest/gtest.h>

using tw::canvas::ShiftConstraint;

namespace {

constexpr qint16 kLineTool = 1;
constexpr qint16 kBoxTool = 4;
const QPointF kStart(1000, 1000);

struct ShiftCase {
    const char* what;
    qint16 mode;
    QPointF pointer;
    QPointF expected;
};

} // namespace

TEST(ShiftConstraint, LineSnapsToFifteenDegreeSteps)
{
    // Degrees go back to radians with 3.14, so a 45° line is not quite square: 100 × tan(0.785).
    const ShiftCase cases[] = {
        {"52° ends at 45° with its x kept", kLineTool, {1100, 1128}, {1100, 1099.920}},
        {"53° ends at 60° with its y kept", kLineTool, {1100, 1133}, {1076.741, 1133}},
        {"−52° ends at −45°", kLineTool, {1100, 872}, {1100, 900.080}},
        {"53° to the left ends at 60° to the left", kLineTool, {900, 1133}, {922.977, 1133}},
        {"5° becomes horizontal", kLineTool, {1500, 1040}, {1500, 1000}},
        {"a line rounded to 90° is left alone", kLineTool, {1001, 2000}, {1001, 2000}},
        {"straight below the start is left alone", kLineTool, {1000, 1500}, {1000, 1500}},
    };
    for (const ShiftCase& c : cases) {
        const QPointF p = ShiftConstraint(c.mode, kStart, c.pointer);
        // The tolerance is tight enough to notice a more exact pi, which would give 1100 instead
        // of 1099.920. It also explains the two 60° cases: 133 × tan(30 × 3.14 / 180) is 76.741,
        // while 133 × tan(150 × 3.14 / 180) is −77.023.
        EXPECT_NEAR(p.x(), c.expected.x(), 0.005) << c.what;
        EXPECT_NEAR(p.y(), c.expected.y(), 0.005) << c.what;
    }
}

TEST(ShiftConstraint, OtherFiguresBecomeSquares)
{
    // Each side keeps its own direction, so 200 right and 50 up becomes 200 right and 200 up.
    // Drags whose angle rounds to 0°, such as 200 by 1, stay unchanged.
    const ShiftCase cases[] = {
        {"200 right, 50 down", kBoxTool, {1200, 1050}, {1200, 1200}},
        {"50 right, 200 down", kBoxTool, {1050, 1200}, {1200, 1200}},
        {"200 left, 50 down", kBoxTool, {800, 1050}, {800, 1200}},
        {"50 left, 200 up", kBoxTool, {950, 800}, {800, 800}},
        {"200 right, 50 up", 13, {1200, 950}, {1200, 800}},
        {"a flat drag stays flat", kBoxTool, {1200, 1000}, {1200, 1000}},
        {"a drag rounded to 0° stays as it is", kBoxTool, {1200, 1001}, {1200, 1001}},
        {"straight below the start is left alone", kBoxTool, {1000, 1300}, {1000, 1300}},
        {"the correction pen's box too", 18, {1200, 1050}, {1200, 1200}},
    };
    for (const ShiftCase& c : cases) {
        const QPointF p = ShiftConstraint(c.mode, kStart, c.pointer);
        EXPECT_DOUBLE_EQ(p.x(), c.expected.x()) << c.what;
        EXPECT_DOUBLE_EQ(p.y(), c.expected.y()) << c.what;
    }
}
