// Twips per screen pixel, read once from the primary screen, and the conversions that use it; twips per millimetre.
#pragma once

#include <QLine>
#include <QRect>
#include <QtGlobal>

namespace tw::platform {

// The program converts millimetres with 56.7 twips each (not the exact 56.69), as its users'
// figures and stored shifts always took them.
inline constexpr double kTwipsPerMm = 56.7;

// Twips per pixel for a logical DPI: 1440 / dpi rounded halves-to-even (15 at 96 dpi).
// A non-positive or unknown DPI counts as 96; the result is kept between 1 and 32767
// so later divisions by it are always safe.
qint16 twipsPerPixelFromDpi(double dpi);

// The primary screen's horizontal and vertical factor, read on first use and kept for
// the run; 15 when no screen is available.
qint16 TwipsPerPixelX();
qint16 TwipsPerPixelY();

// Pixel count for a length in twips and twips for a pixel count, rounded halves-to-even.
// A non-positive factor counts as 15, the factor of a standard screen.
qint32 pixelsFromTwips(double twips, int twipsPerPixel);
qint32 twipsFromPixels(double pixels, int twipsPerPixel);

// A rectangle or line in twips as pixels, each value converted on its own.
QRect pixelsFromTwips(const QRect& twips, int twipsPerPixelX, int twipsPerPixelY);
QLine pixelsFromTwips(const QLine& twips, int twipsPerPixelX, int twipsPerPixelY);

} // namespace tw::platform
