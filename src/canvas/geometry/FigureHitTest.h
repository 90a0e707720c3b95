// Which figure row lies under a point of the page: the last drawn row whose box, widened a little, holds it.
#pragma once

#include "overlay/FigureTable.h"

#include <optional>

namespace tw::canvas {

// The 0-based row under (x, y) in page twips, searching from the last row drawn back to the first;
// nullopt when none is hit. A row is hit when (x − x1)(x2 − x) ≥ −10000 and (y − y1)(y2 − y) ≥ −10000,
// so a thin line is found up to 100 twips away and the margin shrinks as the box grows. Every row
// is tested by its two points whatever its kind.
std::optional<int> FigureHitTest(const overlay::FigureTable& table, double x, double y);

} // namespace tw::canvas
