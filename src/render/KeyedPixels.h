// The rule of a keyed picture's pixels: which leave what lies beneath as it is, and what the others show.
#pragma once

#include <QImage>
#include <QRgb>

namespace tw::render {

// A keyed picture read pixel by pixel: transparent where it has the key colour (or where the
// picture itself is fully transparent), opaque elsewhere, as premultiplied ARGB.
struct KeyedPixels {
    QImage source; // RGB32 or ARGB32
    QRgb key = 0;  // red, green, blue
    bool sourceAlpha = false;

    // `keyColour` as a colour reference: red in the low byte.
    KeyedPixels(const QImage& picture, quint32 keyColour)
        : source(picture.format() == QImage::Format_ARGB32 || picture.format() == QImage::Format_RGB32
                     ? picture
                     : picture.convertToFormat(QImage::Format_ARGB32)),
          key(qRgb(int(keyColour & 0xFF), int((keyColour >> 8) & 0xFF), int((keyColour >> 16) & 0xFF)) & 0x00FFFFFFu),
          sourceAlpha(source.hasAlphaChannel())
    {
    }
    // Whether a pixel of the source leaves what lies beneath as it is.
    bool transparent(QRgb p) const { return (p & 0x00FFFFFFu) == key || (sourceAlpha && qAlpha(p) == 0); }
    // What a pixel of the source shows.
    QRgb shown(QRgb p) const { return transparent(p) ? 0u : (p | 0xFF000000u); }
    QRgb operator()(const QRgb* line, int x) const { return shown(line[x]); }
};

} // namespace tw::render
