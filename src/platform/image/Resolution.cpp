/*
 * Turns the resolution units of image files into whole dots per inch and back, sending both
 * readers through one range check so that they agree on bad and huge values.
 */
#include "platform/image/Resolution.h"

#include <QtGlobal>

#include <algorithm>

namespace tw::image {

namespace {
constexpr double kMetresPerInch = 0.0254;
constexpr double kCentimetresPerInch = 2.54;
} // namespace

int dpiInRange(double dpi)
{
    if (!(dpi > 0)) // also NaN
        return 0;
    // Tested before rounding, as a huge value or infinity would not fit the int that qRound
    // returns.
    if (dpi >= kMaxDpi)
        return kMaxDpi;
    return qRound(dpi);
}

int dpiFromPixelsPerMetre(double pixelsPerMetre)
{
    return dpiInRange(pixelsPerMetre * kMetresPerInch);
}

int dpiFromPixelsPerCentimetre(double pixelsPerCentimetre)
{
    return dpiInRange(pixelsPerCentimetre * kCentimetresPerInch);
}

int pixelsPerMetreFromDpi(int dpi)
{
    if (dpi <= 0)
        return 0;
    // Cutting first keeps the result within int: 1,000,000 dpi gives 39,370,079, and 300 dpi gives
    // 11,811.
    return qRound(std::min(dpi, kMaxDpi) / kMetresPerInch);
}

} // namespace tw::image
