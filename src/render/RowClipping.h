// Cutting the work of drawing a figure row to the surface: what part of a row can reach it, which hatch lines cross it.
#pragma once

#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QtGlobal>

#include <optional>

namespace tw::render {

// The area of the painter's own coordinates that its device shows (within its clip, when it has
// one), grown by `margin` units on every side; nullopt when it cannot be told (no device, or a
// transform that cannot be undone), and then nothing is cut.
std::optional<QRectF> drawableArea(const QPainter& painter, qreal margin);

// Whether a row of the kind, drawn from (x1, y1) to (x2, y2) in target units with a pen of
// `penWidth`, can set a pixel inside `area`. Coordinates near the 32-bit limits are worked out
// without overflow. True for kinds it does not know, so nothing is left out by mistake.
bool rowCanReach(const QRectF& area, qint32 kind, qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint32 penWidth);

// Of the values from + k · step for k = 0, 1, 2 … while they have not passed `to` (step is
// negative when `to` lies below `from`), the k of the first and of the last that lie within
// [low, high]; empty when none does. A hatch runs only the lines that cross the surface,
// whatever its box's size, and they are the very lines it would have drawn.
struct StepSpan {
    qint64 first = 0;
    qint64 last = -1;
    bool empty() const { return last < first; }
};
StepSpan stepsWithin(qint64 from, qint64 to, qint64 step, qint64 low, qint64 high);

// A segment that runs across, down or at 45°, from (x1, y1) towards (x2, y2), in whole pixels.
struct StraightSegment {
    qint32 x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    qreal cutAtStart = 0; // when cut: the length taken off before its start
};

// The part of the segment inside `area` (ends included), with whole-pixel ends on the same
// line; nullopt when none of it is. A segment of another slope is given back whole.
std::optional<StraightSegment> straightSegmentWithin(const QRect& area, const StraightSegment& segment);

} // namespace tw::render
