// The size a picture to be inserted takes on the page at 100 %: from its resolution, cut to the width limit.
#pragma once

#include <QtGlobal>

namespace tw::inserts {

// The widest a picture may come onto the page: 8420 twips (148.5 mm).
inline constexpr int PictureWidthLimitTwips = 8420;
// A scan that reports no resolution counts as this many dots per inch.
inline constexpr int ScanDpiWhenNone = 300;

struct PictureSizePx {
    qint32 width = 0;    // PictureWidthPx, screen pixels
    qint32 height = 0;   // PictureHeightPx
    bool scaled = false; // PictureScaled: derived from the resolution or cut to the width limit

    bool operator==(const PictureSizePx&) const = default;
};

// When twipsPerPixelX × width is above 8420: width = 8420 / twipsPerPixelX and height = width ×
// sourceHeight / sourceWidth (both rounded, halves to even), and the size counts as scaled.
void applyWidthLimit(PictureSizePx& size, qint64 sourceWidth, qint64 sourceHeight, int twipsPerPixelX);

// A picture file of width × height pixels carrying `dpi` (horizontal; 0 or less: none). With a
// resolution the width is width × 1440 / (dpi × twipsPerPixelX) and the height keeps the
// picture's proportions; without one the size is the pixel size. Then the width limit. A side
// that would round to 0 pixels is kept at 1 so that the picture stays placeable.
PictureSizePx filePictureSize(qint64 width, qint64 height, int dpi, int twipsPerPixelX, int twipsPerPixelY);

// A GIF file or a clipboard picture: its pixel size, then the width limit (no resolution rule).
PictureSizePx plainPictureSize(qint64 width, qint64 height, int twipsPerPixelX);

// A scanned picture: dpi 0 (or less) counts as 300; width and height each from the resolution
// (height × 1440 / (dpi × twipsPerPixelY)), then the width limit, which alone marks it scaled.
// Either side may come out 0, which the scanner command takes as nothing to place.
PictureSizePx scanPictureSize(qint64 width, qint64 height, int dpi, int twipsPerPixelX, int twipsPerPixelY);

} // namespace tw::inserts
