// Moving pixels between images and drawing surfaces: capture an area, draw at size, stretch.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

namespace tw::image {

// A new image holding the width x height pixels of the surface whose top-left is (x, y).
// bits 24: RGB32 (no alpha); bits 8: Grayscale8 (luminance). Pixels outside the surface are
// black. Null for other bit counts, a non-positive size, an area above the decode limit of
// ImageFile.h, or a null surface.
QImage capture(const QImage& surface, int x, int y, int width, int height, int bits);

// Draws the image's area (srcX, srcY, width, height) at (x, y) at its own size, with the
// painter's composition mode. False when the painter is not active, the image is null or the
// size is not positive.
bool drawImage(QPainter& painter, int x, int y, int width, int height, const QImage& image,
               int srcX, int srcY);

// Stretches the image's source rectangle into the destination rectangle; smooth interpolates
// (the half-tone mode), otherwise the nearest source pixel is taken. False when the painter is
// not active, the image is null, either rectangle is empty, or the source rectangle lies
// outside the image.
bool stretchImage(QPainter& painter, const QRect& dest, const QImage& image, const QRect& source,
                  bool smooth = false);

// Draws the whole image stretched so that its top-left corner lands on (left, top) and its
// bottom-right corner on (right, bottom), in the painter's coordinates (right and bottom are
// exclusive). A rectangle with right < left or bottom < top mirrors the image along that axis,
// which is what a painter whose y axis points up needs to show it upright. False when the
// painter is not active, the image is null or the rectangle has no width or height.
bool imageOut(QPainter& painter, const QImage& image, qint32 left, qint32 top, qint32 right,
              qint32 bottom, bool smooth = false);

} // namespace tw::image
