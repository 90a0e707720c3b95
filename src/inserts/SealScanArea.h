// A seal scanned on a whole sheet: whether the impression must be picked out of it, and cutting the scan file to it.
#pragma once

#include "platform/image/ImageFile.h"
#include "platform/image/Resolution.h"

#include <QRect>
#include <QSize>
#include <QString>

namespace tw::inserts {

// A scanner reads the whole glass; a seal saved from that would be far wider than a seal may be
// (8420 twips). True when the scan is wider than that at its resolution (no resolution: 300 dpi),
// so that the impression has to be picked out first.
bool sealScanNeedsArea(QSize pixels, image::Dpi dpi);

enum class SealCropStatus {
    Cropped,
    EmptyArea,   // the area does not overlap the scan
    NotWritten,  // the cut scan could not be written; the file is as it was
};

// Writes `scan` (read from the scan file `path`, a BMP) cut to `area` in its pixels, clipped to the
// scan, over that file with the scan's resolution; the file is replaced only once the cut scan is
// wholly written.
SealCropStatus saveSealScanCut(const QString& path, const image::LoadedImage& scan, const QRect& area);

} // namespace tw::inserts
