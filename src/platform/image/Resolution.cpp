/*
 * Converts between dots per inch and the metric densities, rounding to whole numbers and giving 0
 * for no usable value.
 */
#include "platform/image/Resolution.h"

#include <QtGlobal>

namespace tw::image {

namespace {
constexpr double kMetresPerInch = 0.0254;
constexpr double kCentimetresPerInch = 2.54;
} // namespace

int dpiFromPixelsPerMetre(double pixelsPerMetre)
{
    // Written as a negated comparison so that NaN gives 0 too.
    if (!(pixelsPerMetre > 0) || pixelsPerMetre > 1e9)
        return 0;
    return qRound(pixelsPerMetre * kMetresPerInch);
}

int dpiFromPixelsPerCentimetre(double pixelsPerCentimetre)
{
    if (!(pixelsPerCentimetre > 0) || pixelsPerCentimetre > 1e9)
        return 0;
    return qRound(pixelsPerCentimetre * kCentimetresPerInch);
}

int pixelsPerMetreFromDpi(int dpi)
{
    if (dpi <= 0)
        return 0;
    // 300 dpi gives 300 / 0.0254 = 11811.02, stored as 11811, which reads back as 300.
    return qRound(dpi / kMetresPerInch);
}

} // namespace tw::image
