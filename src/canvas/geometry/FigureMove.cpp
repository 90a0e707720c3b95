/*
 * Moves and scales figure rows by arithmetic alone, leaving the row itself unchanged. A move takes
 * the grab offsets once at the press, then combines them with each later pointer position. Since
 * no box is built from the previous one, rounding does not add up during a drag.
 */
#include "canvas/geometry/FigureMove.h"

#include "platform/Rounding.h"

namespace tw::canvas {

namespace {

qint16 offset(double distance)
{
    return platform::toInt16Clamped(platform::roundHalfEven(distance));
}

} // namespace

GrabOffsets grabOffsets(const overlay::FigureRow& row, double x, double y)
{
    return GrabOffsets{offset(x - row[1]), offset(row[3] - x), offset(y - row[2]),
                       offset(row[4] - y)};
}

FigureBox figureBox(const overlay::FigureRow& row)
{
    return FigureBox{row[1], row[2], row[3], row[4]};
}

FigureBox movedBox(const GrabOffsets& grab, double x, double y)
{
    using platform::roundHalfEven;
    // With x1 = 100, x2 = 400 and a press at 130, the offsets are 30 and 270; a pointer at 200
    // gives 170 and 470, so the width stays 300.
    return FigureBox{roundHalfEven(x - grab.left), roundHalfEven(y - grab.top),
                     roundHalfEven(x + grab.right), roundHalfEven(y + grab.bottom)};
}

QPointF movedDistance(const overlay::FigureRow& row, const GrabOffsets& grab, double x, double y)
{
    return QPointF(x - grab.left - row[1], y - grab.top - row[2]);
}

bool isResizableKind(qint32 kind)
{
    using namespace overlay::FigureKind;
    return (kind >= Line && kind <= CheckMark) || kind == AlphaPicture || kind == PngKeyedPicture
        || kind == GifKeyedPicture || kind == StampedPicture;
}

FigureBox resizedBox(const overlay::FigureRow& row, double scale)
{
    // The base width and height are single-precision numbers.
    const float baseWidth = float(qint64(row[3]) - row[1]);
    // Widening before the subtraction avoids 32-bit overflow for points far apart.
    const float baseHeight = float(qint64(row[4]) - row[2]);
    return FigureBox{row[1], row[2], platform::roundHalfEven(row[1] + scale * baseWidth),
                     platform::roundHalfEven(row[2] + scale * baseHeight)};
}

} // namespace tw::canvas
