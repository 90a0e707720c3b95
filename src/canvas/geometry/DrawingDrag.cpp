/*
 * Computes points for a figure being drawn from plain numbers: one function reflects the pointer
 * through a centre, the other bounds each axis separately.
 */
#include "canvas/geometry/DrawingDrag.h"

#include "platform/Rounding.h"

#include <cmath>

namespace tw::canvas {

namespace {

double clampAxis(double v, int twipsPerPixel)
{
    // NaN needs its own test, since it fails every comparison and would otherwise be returned.
    if (std::isnan(v) || v < 0)
        return 0;
    if (v > PageLimit)
        return PageLimit - twipsPerPixel;
    return v;
}

} // namespace

QPoint centredStart(QPointF centre, QPointF pointer)
{
    // The centre is held in single precision, like the pointer.
    const float cx = float(centre.x());
    const float cy = float(centre.y());
    // Centre 1000 and pointer 1300 give 700.
    return QPoint(platform::roundHalfEven(2.0 * cx - float(pointer.x())),
                  platform::roundHalfEven(2.0 * cy - float(pointer.y())));
}

QPointF clampToPage(QPointF p, int twipsPerPixelX, int twipsPerPixelY)
{
    return QPointF(clampAxis(p.x(), twipsPerPixelX), clampAxis(p.y(), twipsPerPixelY));
}

} // namespace tw::canvas
