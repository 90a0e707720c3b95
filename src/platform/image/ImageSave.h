// Writing images as BMP, JPEG and PNG files; every save replaces the target only when complete.
#pragma once

#include "platform/image/Resolution.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

namespace tw::image {

// The key under which savePng stores its text.
inline constexpr char kPngTextKey[] = "Comment";

struct PngSaveOptions {
    // Unset: the file is opaque. Set: every pixel of exactly this colour (red, green, blue; the
    // alpha of the colour is ignored) is transparent, stored as a tRNS chunk.
    std::optional<QColor> transparentColour;
    QString text;  // stored under kPngTextKey (tEXt when Latin-1, else iTXt in UTF-8); empty: none
    Dpi dpi;       // pHYs in pixels per metre; none: no pHYs chunk
};

// BMP bytes. Depth: 1-bit images stay 1-bit, Indexed8 with at most 16 colours becomes 4-bit,
// other Indexed8 and Grayscale8 images 8-bit with a colour table (grey ramp for Grayscale8),
// everything else 24-bit (any alpha is dropped). The resolution goes into the pixels-per-metre
// fields, 0 when none. Empty on failure.
QByteArray encodeBmp(const QImage& image, Dpi dpi = {});

// JPEG bytes at quality 0..100 (clamped). Grey images (Grayscale8, or Indexed8 with a grey
// table) are written with one component, all others as colour; alpha is dropped. The JFIF
// density carries the resolution in dots per inch, or units 0 with density 1:1 when none.
QByteArray encodeJpeg(const QImage& image, int quality, Dpi dpi = {});

// PNG bytes. Opaque: images with alpha are laid over white first; 1-bit, Indexed8 and
// Grayscale8 images keep their depth. With a transparent colour the image is written as 24-bit
// colour (any alpha dropped) with a tRNS chunk naming that colour.
QByteArray encodePng(const QImage& image, const PngSaveOptions& options = {});

// Saves through the encoders above; false (the target untouched) when the image is null, the
// encoding fails or the file cannot be written completely.
bool saveBmp(const QString& path, const QImage& image, Dpi dpi = {});
bool saveJpeg(const QString& path, const QImage& image, int quality, Dpi dpi = {});
bool savePng(const QString& path, const QImage& image, const PngSaveOptions& options = {});

} // namespace tw::image
