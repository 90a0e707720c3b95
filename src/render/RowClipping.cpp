#include "render/RowClipping.h"

#include "overlay/FigureTable.h"

#include <QPaintDevice>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace tw::render {

namespace {

// Floor and ceiling of a / b for b > 0.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

qint64 ceilDiv(qint64 a, qint64 b)
{
    return -floorDiv(-a, b);
}

} // namespace

std::optional<QRectF> drawableArea(const QPainter& painter, qreal margin)
{
    const QPaintDevice* device = painter.device();
    if (!painter.isActive() || !device)
        return std::nullopt;
    const QTransform toDevice = painter.combinedTransform();
    QRectF area(0, 0, device->width(), device->height());
    if (toDevice.type() <= QTransform::TxTranslate) { // the usual case, worked out for every row
        area.translate(-toDevice.dx(), -toDevice.dy());
    } else {
        bool invertible = false;
        const QTransform toPainter = toDevice.inverted(&invertible);
        if (!invertible)
            return std::nullopt;
        area = toPainter.mapRect(area);
    }
    if (painter.hasClipping())
        area = area.intersected(painter.clipBoundingRect());
    if (!std::isfinite(area.left()) || !std::isfinite(area.right()) || !std::isfinite(area.top())
        || !std::isfinite(area.bottom()))
        return std::nullopt;
    return area.adjusted(-margin, -margin, margin, margin);
}

bool rowCanReach(const QRectF& area, qint32 kind, qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint32 penWidth)
{
    namespace Kind = overlay::FigureKind;
    qreal reach = 0;
    switch (kind) {
    case Kind::Line: case Kind::Cross: case Kind::RoundedBox: case Kind::Box: case Kind::Ellipse:
    case Kind::HatchHorizontal: case Kind::HatchVertical: case Kind::HatchRising: case Kind::HatchFalling:
    case Kind::Grid: case Kind::DiagonalGrid: case Kind::FilledBox:
        // A pen's half width on each side, its round ends and a pixel's rounding (hatch pens are
        // at most 3 wide).
        reach = std::max<qreal>(3, penWidth) / 2.0 + 2;
        break;
    case Kind::Picture: case Kind::OldPicture: case Kind::CheckMark: case Kind::AlphaPicture:
    case Kind::PngKeyedPicture: case Kind::GifKeyedPicture: case Kind::StampedPicture:
        reach = 2;
        break;
    default:
        return true;
    }
    const qreal left = std::min(x1, x2) - reach;
    const qreal right = std::max(x1, x2) + reach;
    const qreal top = std::min(y1, y2) - reach;
    const qreal bottom = std::max(y1, y2) + reach;
    return left <= area.right() && right >= area.left() && top <= area.bottom() && bottom >= area.top();
}

StepSpan stepsWithin(qint64 from, qint64 to, qint64 step, qint64 low, qint64 high)
{
    StepSpan span;
    if (step == 0 || low > high || (step > 0 && to < from) || (step < 0 && to > from))
        return span;
    const qint64 count = (to - from) / step; // the last k that has not passed `to`
    if (count < 0)
        return span;
    // from + k·step within [low, high]: k between the bounds, in the order the step runs.
    const qint64 magnitude = step > 0 ? step : -step;
    const qint64 a = step > 0 ? low - from : from - high;
    const qint64 b = step > 0 ? high - from : from - low;
    span.first = std::max<qint64>(0, ceilDiv(a, magnitude));
    span.last = std::min<qint64>(count, floorDiv(b, magnitude));
    return span;
}

std::optional<StraightSegment> straightSegmentWithin(const QRect& area, const StraightSegment& segment)
{
    if (area.contains(segment.x1, segment.y1) && area.contains(segment.x2, segment.y2))
        return segment; // most lines of a page: nothing to cut
    const qint64 dx = qint64(segment.x2) - segment.x1;
    const qint64 dy = qint64(segment.y2) - segment.y1;
    if (dx != 0 && dy != 0 && dx != dy && dx != -dy)
        return segment;
    // The segment's points are (x1 + k·sx, y1 + k·sy) for k = 0 … n.
    const qint64 n = std::max(std::abs(dx), std::abs(dy));
    const int sx = dx > 0 ? 1 : dx < 0 ? -1 : 0;
    const int sy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
    qint64 first = 0;
    qint64 last = n;
    const auto within = [&](qint64 start, int s, qint64 low, qint64 high) {
        if (s == 0) {
            if (start < low || start > high)
                last = -1;
            return;
        }
        const qint64 a = s > 0 ? low - start : start - high;  // k at which the point enters
        const qint64 b = s > 0 ? high - start : start - low;  // and leaves the range
        first = std::max(first, a);
        last = std::min(last, b);
    };
    within(segment.x1, sx, area.left(), area.right());
    within(segment.y1, sy, area.top(), area.bottom());
    if (last < first)
        return std::nullopt;
    StraightSegment part;
    part.x1 = qint32(segment.x1 + first * sx);
    part.y1 = qint32(segment.y1 + first * sy);
    part.x2 = qint32(segment.x1 + last * sx);
    part.y2 = qint32(segment.y1 + last * sy);
    part.cutAtStart = qreal(first) * (sx != 0 && sy != 0 ? M_SQRT2 : 1.0);
    return part;
}

} // namespace tw::render
