/*
 * Measures a scan's width at its resolution against the picture seal limit, and overwrites the
 * scan file with the framed part at the same resolution.
 */
#include "inserts/SealScanArea.h"

#include "inserts/SealLoading.h"
#include "platform/image/ImageSave.h"

namespace tw::inserts {

namespace {

constexpr int kAssumedDpi = 300;

} // namespace

bool sealScanNeedsArea(QSize pixels, image::Dpi dpi)
{
    const int dpiX = dpi.x > 0 ? dpi.x : kAssumedDpi;
    // At 300 dpi 1754 pixels still fit and 1755 do not; 64 bits keep the products from
    // overflowing.
    return qint64(pixels.width()) * 1440 > qint64(SealWidthLimitPictureTwips) * dpiX;
}

SealCropStatus saveSealScanCut(const QString& path, const image::LoadedImage& scan, const QRect& area)
{
    const QRect cut = area.intersected(scan.image.rect());
    if (cut.isEmpty())
        return SealCropStatus::EmptyArea;
    // saveBmp leaves the target untouched unless the whole file was written.
    if (!image::saveBmp(path, scan.image.copy(cut), scan.dpi))
        return SealCropStatus::NotWritten;
    return SealCropStatus::Cropped;
}

} // namespace tw::inserts
