// LoadSeal: a seal file (PNG, GIF, PDF, JPEG, BMP) made into picStamp, the seal at its size on the page.
#pragma once

#include "platform/pdf/RunPdfPageConverter.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace tw::inserts {

// The widest PNG, GIF and PDF seal: 8420 twips (148.5 mm).
inline constexpr int SealWidthLimitPictureTwips = 8420;
// The widest JPEG, BMP (and any other) seal: 35000 twips.
inline constexpr int SealWidthLimitGeneralTwips = 35000;
// The contrast step: the brightness and contrast adjustment with these values.
inline constexpr int SealContrast = 70;
inline constexpr int SealBrightness = 0;

enum class SealLoadStatus {
    Loaded,     // picStamp holds the seal
    TooBig,     // wider than the limit of its kind of file: nothing loaded
    Unloadable, // missing, unreadable, not a picture, damaged, or beyond the decode limit
    NotAFile,   // the path names a device, a named pipe or a folder: nothing was read
    PdfFailed,  // the page converter gave no page (see `pdf`)
};

struct SealLoadResult {
    SealLoadStatus status = SealLoadStatus::Unloadable;
    // The seal's pixels, opaque (RGB32), transparent parts white: the picture's own pixels, up
    // to 600 dpi at its size on the page.
    QImage picStamp;
    QSize boxTwips;           // picStamp's box: its size on the page in twips
    QSize fileSize;           // the picture's own size in pixels (the last type record)
    int dpi = 0;              // the resolution the file carries (horizontal; 0 none)
    pdf::PdfRunResult pdf;    // what the converter said, for PDF seals

    bool loaded() const { return status == SealLoadStatus::Loaded; }
};

struct SealLoadContext {
    int twipsPerPixelX = 15;
    int twipsPerPixelY = 15;
    QString tempFolder;       // where the page converter runs; empty: the runner's own choice
    int pdfTimeLimitMs = 30000;
};

// Loads a seal by the last three characters of its name (any letter case):
//  "png": the size from the resolution (w × 1440 / dpi twips wide, proportional height), or the
//         pixel size in screen pixels without one; above 8420 twips wide too big; transparent
//         parts (alpha channel, tRNS colour) white;
//  "gif": the pixel size in screen pixels; above 8420 twips too big; transparent parts white;
//  "pdf": page 1 through the page converter, sized like an inserted picture (resolution rule,
//         cut to 8420 twips wide, never too big);
//  other (JPEG, BMP): with a resolution, one contrast step and the box w × 1440 / dpi by
//         h × 1440 / dpi twips, too big when (W + 1) screen pixels pass 35000 twips; without
//         one, the pixel size in screen pixels, too big above 35000 twips.
// The box is kept in twips as the resolution gives it (a 180-pixel seal of 300 dpi is 864 twips,
// 15.24 mm), and the seal keeps its own pixels in it (capped at 600 dpi of the box).
// A file whose own size or whose box is beyond the decode limit is unloadable: nothing is decoded.
SealLoadResult LoadSeal(const QString& path, const SealLoadContext& context);

// The contrast step (contrast 70, brightness 0) on every pixel; the result is opaque (RGB32).
QImage sealContrastStep(const QImage& picture);

} // namespace tw::inserts
