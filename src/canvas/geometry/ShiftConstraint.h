// The Shift constraint of a figure drag: lines snap to 15° steps, every other figure becomes a square.
#pragma once

#include <QPointF>
#include <QtGlobal>

namespace tw::canvas {

// The pointer moved so that the figure from `start` (columns 1 and 2) to it keeps its shape while
// Shift is held. The line tool (mode 1) snaps to the nearest multiple of 15°, moving the end
// vertically when the angle was rounded towards the horizontal and horizontally otherwise; a line
// rounded to exactly ±90° stays as it is. All other modes make a square. A pointer straight above
// or below the start is returned unchanged. Angles are turned into degrees with π = 3.142 and back
// into radians with π = 3.14, which the drawn figures have always used; the moved coordinate is kept
// in single precision like the pointer it replaces.
QPointF ShiftConstraint(qint16 toolMode, QPointF start, QPointF pointer);

} // namespace tw::canvas
