/*
 * Converts between twips and pixels, using factors derived from the primary screen's logical dpi.
 * The screen is read once, on the first request for a factor, and the values then hold for the
 * run, so the application object must exist before that. The conversions themselves take the
 * factor as an argument and do not touch the screen.
 */
#include "platform/ScreenUnits.h"

#include "platform/Rounding.h"

#include <QGuiApplication>
#include <QScreen>

namespace tw::platform {

namespace {

constexpr qint16 kStandardTwipsPerPixel = 15; // 96 dpi

int usableFactor(int twipsPerPixel)
{
    // Keeps a zero factor from dividing and a negative one from flipping signs.
    return twipsPerPixel > 0 ? twipsPerPixel : kStandardTwipsPerPixel;
}

struct ScreenFactors {
    qint16 x = kStandardTwipsPerPixel;
    qint16 y = kStandardTwipsPerPixel;
};

ScreenFactors readScreenFactors()
{
    ScreenFactors f;
    // Without a GUI application there is no screen to ask, so both factors stay at 15.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return f;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        f.x = twipsPerPixelFromDpi(screen->logicalDotsPerInchX());
        f.y = twipsPerPixelFromDpi(screen->logicalDotsPerInchY());
    }
    return f;
}

const ScreenFactors& screenFactors()
{
    static const ScreenFactors factors = readScreenFactors();
    return factors;
}

} // namespace

qint16 twipsPerPixelFromDpi(double dpi)
{
    if (!(dpi > 0.0)) // also catches NaN
        return kStandardTwipsPerPixel;
    // A twip is 1/1440 inch: 96 dpi gives 15, 144 dpi gives 10.
    const qint32 twips = roundHalfEven(1440.0 / dpi);
    // From 2880 dpi up the quotient rounds to 0, which is raised to 1; a tiny dpi is capped at
    // 32767.
    return toInt16Clamped(qMax(twips, 1));
}

qint16 TwipsPerPixelX() { return screenFactors().x; }
qint16 TwipsPerPixelY() { return screenFactors().y; }

qint32 pixelsFromTwips(double twips, int twipsPerPixel)
{
    // Halves go to the even pixel: at 15 twips per pixel, 22.5 twips (1.5) and 37.5 twips (2.5)
    // both give 2.
    return roundHalfEven(twips / usableFactor(twipsPerPixel));
}

qint32 twipsFromPixels(double pixels, int twipsPerPixel)
{
    return roundHalfEven(pixels * usableFactor(twipsPerPixel));
}

QRect pixelsFromTwips(const QRect& twips, int twipsPerPixelX, int twipsPerPixelY)
{
    // Position and size are rounded separately, so the far edge may differ from its own rounding:
    // at factor 15, x 7 and width 7 both give 0, while 14 alone gives 1.
    return QRect(pixelsFromTwips(twips.x(), twipsPerPixelX), pixelsFromTwips(twips.y(), twipsPerPixelY),
                 pixelsFromTwips(twips.width(), twipsPerPixelX), pixelsFromTwips(twips.height(), twipsPerPixelY));
}

QLine pixelsFromTwips(const QLine& twips, int twipsPerPixelX, int twipsPerPixelY)
{
    // End points are rounded, not lengths, so lines that share an end point still meet.
    return QLine(pixelsFromTwips(twips.x1(), twipsPerPixelX), pixelsFromTwips(twips.y1(), twipsPerPixelY),
                 pixelsFromTwips(twips.x2(), twipsPerPixelX), pixelsFromTwips(twips.y2(), twipsPerPixelY));
}

} // namespace tw::platform
