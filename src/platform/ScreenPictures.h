// Pictures a widget draws by code, made at the screens' device pixel ratio so that they are as sharp at 125, 150 or 200 % as at 100 %.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>

namespace tw::platform {

// A size in widget (screen) pixels as device pixels at a pixel ratio: each side rounded up (794 × 1.25
// is 993) and at least 1, where a product a hair above a whole number by the ratio's rounding is that
// number (50 × 1.1 is 55); at ratio 1, or for an empty size, the size itself.
QSize devicePixels(QSize widgetPixels, double pixelRatio);

// The highest device pixel ratio of the screens (1 without an application or on a plain screen).
double screenPixelRatio();

// A surface of `size` widget pixels holding screenPixelRatio() pixels per widget pixel; painted in
// widget pixels (QPainter applies the ratio), shown at `size`. Its contents are undefined until
// filled.
QImage screenImage(QSize size, QImage::Format format = QImage::Format_RGB32);
QPixmap screenPixmap(QSize size);

} // namespace tw::platform
