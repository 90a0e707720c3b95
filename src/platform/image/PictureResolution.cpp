/*
 * Converts a box in twips to a pixel ceiling and shrinks pictures to it, never enlarging; each
 * side is capped alone, so a 3000 x 500 picture in a 1440-twip square at 600 dpi becomes 600 x
 * 500.
 */
#include "platform/image/PictureResolution.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tw::image {

namespace {

constexpr double kTwipsPerInch = 1440.0;

int pixelsFor(int twips, int dpi)
{
    // Without the 1e-9, rounding noise could push an exact 600 up to 601.
    const double pixels = std::ceil(std::abs(double(twips)) * dpi / kTwipsPerInch - 1e-9);
    return int(std::clamp(pixels, 1.0, 1e9));
}

} // namespace

QSize maxPicturePixels(QSize boxTwips, int dpi)
{
    return {pixelsFor(boxTwips.width(), dpi), pixelsFor(boxTwips.height(), dpi)};
}

QImage capToBox(const QImage& picture, QSize boxTwips, bool smooth, int dpi)
{
    if (picture.isNull())
        return picture;
    const QSize most = maxPicturePixels(boxTwips, dpi);
    const QSize kept(std::min(picture.width(), most.width()), std::min(picture.height(), most.height()));
    if (kept == picture.size())
        return picture;
    return picture.scaled(kept, Qt::IgnoreAspectRatio, smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
}

} // namespace tw::image
