// The two kinds of PNG transparency callers tell apart: an alpha channel, or one transparent colour.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

namespace tw::image {

// A PNG "has an alpha channel" when its colour type is 4 (grey + alpha) or 6 (colour + alpha),
// or when it is a palette image whose tRNS chunk cannot be told as one transparent colour: an
// entry with partial alpha (neither 0 nor 255), or more than one fully transparent entry.
// A grey or colour PNG with a tRNS chunk, and a palette PNG with exactly one fully transparent
// entry, have one transparent colour instead (pngTransparentColour).
bool pngHasAlphaChannel(const QByteArray& png);

// The alpha channel as an 8-bit grey image of the picture's size (Grayscale8): 0 (black) where
// fully transparent, 255 (white) where opaque. nullopt when the PNG has no alpha channel (as
// defined above) or cannot be loaded.
std::optional<QImage> pngAlphaMaskFromData(const QByteArray& png);
std::optional<QImage> pngAlphaMask(const QString& path);

// The single transparent colour named by the tRNS chunk: the grey level or red, green, blue for
// grey and colour images (16-bit samples reduced to their high byte, low bit depths scaled to
// 0..255), the colour of the one fully transparent palette entry for palette images. nullopt
// when there is no tRNS chunk, the PNG has an alpha channel, or the file is not a complete PNG
// (a header whose colour type and bit depth PNG does not allow counts as none).
std::optional<QColor> pngTransparentColourFromData(const QByteArray& png);
std::optional<QColor> pngTransparentColour(const QString& path);

} // namespace tw::image
