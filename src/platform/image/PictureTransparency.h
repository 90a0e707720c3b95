// Which transparency a picture file carries (PNG chunks, the GIF's first control block) and the pixel forms placing it needs.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>

namespace tw::image {

enum class TransparencyKind {
    Opaque,       // nothing transparent (or nothing the file marks as such)
    AlphaChannel, // a PNG alpha channel: grey levels of transparency (pngHasAlphaChannel)
    KeyColour,    // one colour is transparent: a PNG tRNS chunk, a GIF transparent index
};

struct PictureTransparency {
    TransparencyKind kind = TransparencyKind::Opaque;
    QColor keyColour; // valid only for KeyColour
};

// A PNG's transparency from its real chunks: an alpha channel, the one colour its tRNS chunk
// names, or opaque. The bytes "tRNS" inside text or image data count for nothing. Opaque for data
// that is not a complete PNG.
PictureTransparency pngTransparency(const QByteArray& png);

// A GIF's transparency from the graphic control extension before its first image: a key colour
// when its transparency flag is set and its index lies inside that image's palette. Later frames,
// palette entries and image data are not looked at. Opaque for data that is not a readable GIF.
PictureTransparency gifTransparency(const QByteArray& gif);

// A key colour for the decoded picture that none of its other pixels has: `wanted` (the colour
// the file names) when no pixel that is not fully transparent has it, else the first colour
// after it (red, green, blue as one 24-bit number, counting on past white to black) that none
// has. A GIF often names black for its transparent entry while its text is black too: with
// black as the key the text would vanish with the background. `wanted` when every colour is taken.
QColor keyColourFreeOf(const QImage& decoded, const QColor& wanted);

// An opaque (RGB32) copy in which every pixel Qt decoded as fully transparent takes the key
// colour, so a stored picture keeps its transparent part as that colour; other pixels keep their
// colour (partly transparent ones lose their alpha).
QImage withKeyColourForTransparent(const QImage& decoded, const QColor& key);

// An opaque (RGB32) copy of the picture laid over white.
QImage laidOverWhite(const QImage& picture);

// The colour of every pixel with its alpha dropped (RGB32): what a PNG's colour samples hold.
QImage colourSamples(const QImage& picture);

// The alpha channel as grey (Grayscale8): 0 where fully transparent, 255 where opaque.
QImage alphaChannelMask(const QImage& picture);

} // namespace tw::image
