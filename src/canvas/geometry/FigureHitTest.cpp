#include "canvas/geometry/FigureHitTest.h"

#include <algorithm>

namespace tw::canvas {

namespace {

// How far outside a side a press still counts: distance × (side + distance), in square twips.
constexpr double kHitTolerance = -10000.0;

bool rowHit(const overlay::FigureRow& row, double x, double y)
{
    const double x1 = row[1], y1 = row[2], x2 = row[3], y2 = row[4];
    return (x - x1) * (x2 - x) >= kHitTolerance && (y - y1) * (y2 - y) >= kHitTolerance;
}

} // namespace

std::optional<int> FigureHitTest(const overlay::FigureTable& table, double x, double y)
{
    // After the last row was deleted one empty row stays stored; the count says what is real.
    const int rows = std::min<int>(table.count(), table.storedRows());
    for (int r = rows - 1; r >= 0; --r) {
        if (rowHit(table.row(r), x, y))
            return r;
    }
    return std::nullopt;
}

} // namespace tw::canvas
