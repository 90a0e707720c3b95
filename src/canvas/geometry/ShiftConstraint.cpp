/*
 * Adjusts the end of a drag so that its angle or proportions fit the Shift rule. The entry point
 * narrows both points to single precision, returns vertical drags early and picks line snapping or
 * squaring by tool mode. Both helpers work in two stages, first correcting y for flat drags, then
 * measuring the angle again and correcting x for steep ones, so the order of the stages matters.
 */
#include "canvas/geometry/ShiftConstraint.h"

#include "platform/Rounding.h"

#include <cmath>
#include <cstdlib>

namespace tw::canvas {

namespace {

constexpr qint16 kLineTool = 1;
constexpr double kPiToDegrees = 3.142; // radians → degrees
constexpr double kPiToRadians = 3.14;  // degrees → radians
constexpr int kLineStep = 15;          // the line tool snaps to multiples of 15°

// A drag point in single precision, as the pointer events deliver it.
struct DragPoint {
    float x;
    float y;
};

// Whole degrees of the drag below the horizontal (−90 … 90, positive below the start).
int angleDegrees(DragPoint start, DragPoint p)
{
    const double rise = double(p.y) - start.y;
    const double run = std::fabs(double(p.x) - start.x);
    return platform::Int(std::atan(rise / run) * 180.0 / kPiToDegrees + 0.5);
}

double tanDegrees(int degrees)
{
    return std::tan(degrees * kPiToRadians / 180.0);
}

int nearestStep(int degrees)
{
    // For positive angles, 22 gives 15 and 23 gives 30, matching the split between remainders 7
    // and 8 in snapLine.
    return platform::Int(degrees / double(kLineStep) + 0.5) * kLineStep;
}

// Sign of (x − x1)(y − y1): positive when the drag goes right-down or left-up.
int quadrantSign(DragPoint start, DragPoint p)
{
    const double product = (double(p.x) - start.x) * (double(p.y) - start.y);
    return product > 0 ? 1 : (product < 0 ? -1 : 0);
}

DragPoint snapLine(DragPoint start, DragPoint p)
{
    int a = angleDegrees(start, p);
    // 90 has remainder 0 but must be excluded: with 3.14 for π its tangent is about 1256, which
    // would throw the end far away.
    if (std::abs(a) % kLineStep <= 7 && std::abs(a) != 90) {
        const int s = nearestStep(a);
        p.y = float(start.y + std::fabs(double(p.x) - start.x) * tanDegrees(s));
    }
    // Measured again because y may have moved: an angle of 20 is now 15, has remainder 0 and skips
    // the second stage.
    a = angleDegrees(start, p);
    if (std::abs(a) % kLineStep >= 8) {
        const int s = nearestStep(a);
        const double rise = std::fabs(double(p.y) - start.y);
        const int sign = quadrantSign(start, p);
        // From (0, 0) to (1000, 466) the angle is 25 and s is 30, so x becomes about 806. With s =
        // 90 the tangent is 0 and the line turns vertical.
        if (sign > 0)
            p.x = float(start.x + rise * tanDegrees(90 - s));
        else if (sign < 0)
            p.x = float(start.x + rise * tanDegrees(s + 90));
    }
    return p;
}

DragPoint makeSquare(DragPoint start, DragPoint p)
{
    int a = angleDegrees(start, p);
    // A drag whose angle rounds to 0 passes neither this test nor the next and stays flat.
    // Otherwise (300, 100) from the origin becomes (300, 300).
    if (a != 0 && std::abs(a) < 45) {
        const double run = double(p.x) - start.x;
        const int sign = quadrantSign(start, p);
        if (sign > 0)
            p.y = float(start.y + run);
        else if (sign < 0)
            p.y = float(start.y - run);
    }
    // After the first stage the sides are equal, so the second one sets x to the value it already
    // has.
    a = angleDegrees(start, p);
    if (std::abs(a) >= 45) {
        const double rise = double(p.y) - start.y;
        const int sign = quadrantSign(start, p);
        if (sign > 0)
            p.x = float(start.x + rise);
        else if (sign < 0)
            p.x = float(start.x - rise);
    }
    return p;
}

} // namespace

QPointF ShiftConstraint(qint16 toolMode, QPointF start, QPointF pointer)
{
    const DragPoint from{float(start.x()), float(start.y())};
    const DragPoint to{float(pointer.x()), float(pointer.y())};
    // Keeps the run in angleDegrees from being zero; the helpers change x only after their last
    // angle is taken.
    if (to.x == from.x)
        return pointer;
    const DragPoint result = toolMode == kLineTool ? snapLine(from, to) : makeSquare(from, to);
    return QPointF(result.x, result.y);
}

} // namespace tw::canvas
