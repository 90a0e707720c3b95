/*
 * Reads the scan file afresh, applies the contrast step, turns it and writes it as a PNG,
 * returning at the first step that fails, so the target path is touched only by the last one.
 */
#include "inserts/SealSaving.h"

#include "inserts/SealLoading.h"
#include "inserts/SealStraightening.h"
#include "platform/image/ImageFile.h"
#include "platform/image/ImageSave.h"

#include <optional>

namespace tw::inserts {

QString sealPngText(int scanDpiX)
{
    // A PNG text chunk breaks lines with a single line feed.
    return QStringLiteral("TrawellStamp") + QString::number(scanDpiX) + u'\n';
}

SealSaveStatus saveScannedSeal(const QString& scanPath, int sealAngle, const QString& targetPath)
{
    const std::optional<image::LoadedImage> scan = image::loadImage(scanPath);
    if (!scan)
        return SealSaveStatus::ScanUnreadable;
    const QImage adjusted = sealContrastStep(scan->image);
    const QImage turned = turnedSeal(adjusted, sealAngle);
    if (turned.isNull())
        return SealSaveStatus::ScanUnreadable;
    image::PngSaveOptions options;
    // The corners that turnedSeal() fills with white become transparent along with the scan's own
    // white parts.
    options.transparentColour = QColor(255, 255, 255);
    options.dpi = scan->dpi;
    options.text = sealPngText(scan->dpi.x);
    return image::savePng(targetPath, turned, options) ? SealSaveStatus::Saved : SealSaveStatus::NotWritten;
}

} // namespace tw::inserts
