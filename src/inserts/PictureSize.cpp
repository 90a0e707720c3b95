/*
 * Turns a picture's pixel count, and where it applies its resolution, into screen pixels on the
 * page. Each of the three size functions forms a first size and passes it to applyWidthLimit,
 * which shortens it in place. The source sides go along because the limit rebuilds the height from
 * them.
 */
#include "inserts/PictureSize.h"

#include "platform/Rounding.h"

#include <algorithm>

namespace tw::inserts {

namespace {

using platform::roundHalfEven;

constexpr double kTwipsPerInch = 1440.0;

qint32 fromResolution(qint64 pixels, int dpi, int twipsPerPixel)
{
    // With 15 twips per pixel, 1000 pixels at 300 dpi give 1000 × 1440 / 4500 = 320.
    return roundHalfEven(double(pixels) * kTwipsPerInch / (double(dpi) * twipsPerPixel));
}

qint32 proportional(qint32 width, qint64 sourceWidth, qint64 sourceHeight)
{
    if (sourceWidth <= 0)
        return 0;
    return roundHalfEven(double(width) * double(sourceHeight) / double(sourceWidth));
}

} // namespace

void applyWidthLimit(PictureSizePx& size, qint64 sourceWidth, qint64 sourceHeight, int twipsPerPixelX)
{
    if (twipsPerPixelX <= 0 || qint64(twipsPerPixelX) * size.width <= PictureWidthLimitTwips)
        return;
    // At 15 twips per pixel 8420 / 15 = 561.33 becomes 561. The height is then rebuilt from the
    // source sides, so a height the caller had worked out is dropped.
    size.width = roundHalfEven(double(PictureWidthLimitTwips) / twipsPerPixelX);
    size.height = proportional(size.width, sourceWidth, sourceHeight);
    size.scaled = true;
}

PictureSizePx filePictureSize(qint64 width, qint64 height, int dpi, int twipsPerPixelX, int twipsPerPixelY)
{
    PictureSizePx size{qint32(std::min<qint64>(width, INT32_MAX)), qint32(std::min<qint64>(height, INT32_MAX)),
                       false};
    if (dpi > 0 && twipsPerPixelX > 0) {
        size.width = fromResolution(width, dpi, twipsPerPixelX);
        size.height = proportional(size.width, width, height);
        size.scaled = true;
    }
    applyWidthLimit(size, width, height, twipsPerPixelX);
    // This comes after the limit because the limit can round a height to 0: 5000 × 2 without a
    // resolution, at 15 twips per pixel, becomes 561 × 0 and then 561 × 1.
    size.width = std::max(size.width, 1);
    size.height = std::max(size.height, 1);
    return size;
}

PictureSizePx plainPictureSize(qint64 width, qint64 height, int twipsPerPixelX)
{
    PictureSizePx size{qint32(std::min<qint64>(width, INT32_MAX)), qint32(std::min<qint64>(height, INT32_MAX)),
                       false};
    applyWidthLimit(size, width, height, twipsPerPixelX);
    return size;
}

PictureSizePx scanPictureSize(qint64 width, qint64 height, int dpi, int twipsPerPixelX, int twipsPerPixelY)
{
    if (dpi <= 0)
        dpi = ScanDpiWhenNone;
    if (twipsPerPixelX <= 0 || twipsPerPixelY <= 0)
        return {};
    PictureSizePx size{fromResolution(width, dpi, twipsPerPixelX), fromResolution(height, dpi, twipsPerPixelY),
                       false};
    // Leaves before the limit, which would rebuild a height of 0 from the proportions.
    if (size.width == 0 || size.height == 0)
        return size;
    applyWidthLimit(size, width, height, twipsPerPixelX);
    return size;
}

} // namespace tw::inserts
