// Turning images: by any angle onto an enlarged canvas, and exact quarter turns.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

namespace tw::image {

// The size of the box that holds a width x height image turned by the angle (hundredths of a
// degree): |w cos a| + |h sin a| by |w sin a| + |h cos a|, each rounded up to a whole pixel
// after dropping floating-point noise below 1e-6 pixel (so 90 degrees gives exactly h x w).
// At least 1 x 1 for a non-empty size; empty for an empty size.
QSize rotatedBoundingSize(QSize size, int hundredthsOfDegree);

// A new image of rotatedBoundingSize() holding the source turned about its centre by the angle
// in hundredths of a degree; positive angles turn counter-clockwise as seen on screen. Pixels
// the turned source does not cover take the fill colour. Multiples of 90 degrees move pixels
// exactly; other angles sample the nearest source pixel, or interpolate when smooth is set.
// The result is Grayscale8 for an 8-bit grey source, otherwise RGB32, or ARGB32 when the source
// or the fill colour has alpha. The source is not changed. Null for a null source.
QImage rotateHundredths(const QImage& source, int hundredthsOfDegree, const QColor& fill,
                        bool smooth = false);

// A quarter turn that moves pixels exactly and keeps the image's format and colour table:
// 90 turns counter-clockwise as seen on screen (the top-right corner comes to the top left),
// 270 and -90 clockwise (the top-left corner comes to the top right); 180 and 0 (and any angle
// equal to one of these modulo 360) are accepted too. Any other angle gives a null image.
// Width and height are swapped for 90 and 270, as is the resolution.
QImage quarterTurn(const QImage& source, int degrees);

} // namespace tw::image
