/*
 * Answers from a PNG's chunks whether it needs a full alpha mask or has a single transparent
 * colour; the two answers exclude each other. readFacts gathers header, palette and tRNS for each
 * query, hasAlphaChannel decides which side the file falls on, and the colour query then scales
 * the tRNS samples or looks up the palette entry. Only the mask query decodes pixels, after the
 * chunk test has passed. The path versions read the file and hand over to the byte versions, so an
 * unreadable file gives the same nullopt as one without the feature.
 */
#include "platform/image/PngTransparency.h"

#include "platform/image/FileBytes.h"
#include "platform/image/ImageFile.h"
#include "platform/image/PngChunks.h"
#include "platform/image/PictureTransparency.h"

#include <algorithm>

namespace tw::image {

namespace {

constexpr int kColourTypeGrey = 0;
constexpr int kColourTypeRgb = 2;
constexpr int kColourTypePalette = 3;
constexpr int kColourTypeGreyAlpha = 4;
constexpr int kColourTypeRgbAlpha = 6;

struct PngTransparencyFacts {
    int colourType = -1;
    int bitDepth = 0;
    std::optional<QByteArray> palette;      // PLTE data
    std::optional<QByteArray> transparency; // tRNS data
};

// The bit depths PNG allows for each colour type; anything else is no PNG.
bool validDepth(int colourType, int bitDepth)
{
    switch (colourType) {
    case kColourTypeGrey:
        return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
    case kColourTypePalette:
        return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
    case kColourTypeRgb:
    case kColourTypeGreyAlpha:
    case kColourTypeRgbAlpha:
        return bitDepth == 8 || bitDepth == 16;
    default:
        return false;
    }
}

// The header's facts; nullopt for a file that is not a complete PNG or whose header names a
// colour type or bit depth PNG does not have (the samples could not be scaled).
std::optional<PngTransparencyFacts> readFacts(const QByteArray& png)
{
    const auto chunks = pngChunks(png);
    if (!chunks)
        return std::nullopt;
    const QByteArray header = png.mid(chunks->first().dataOffset, 13);
    PngTransparencyFacts facts;
    // In the IHDR data, depth and colour type follow the four-byte width and four-byte height,
    // hence bytes 8 and 9.
    facts.bitDepth = uchar(header.at(8));
    facts.colourType = uchar(header.at(9));
    if (!validDepth(facts.colourType, facts.bitDepth))
        return std::nullopt;
    facts.palette = pngChunkData(png, *chunks, "PLTE");
    facts.transparency = pngChunkData(png, *chunks, "tRNS");
    return facts;
}

// For a palette image: the one fully transparent entry, -1 when there is none, -2 when the
// transparency is more than one key colour can tell (partial alpha or several transparent entries).
int singleTransparentEntry(const QByteArray& alphas)
{
    // Alphas 255, 0, 255 give 1; 0, 0 or a single 128 give -2. A list shorter than the palette is
    // fine, as PNG treats the entries past its end as opaque.
    int found = -1;
    for (qsizetype i = 0; i < alphas.size(); ++i) {
        const int alpha = uchar(alphas.at(i));
        if (alpha == 255)
            continue;
        if (alpha != 0 || found >= 0)
            return -2;
        found = int(i);
    }
    return found;
}

bool hasAlphaChannel(const PngTransparencyFacts& facts)
{
    if (facts.colourType == kColourTypeGreyAlpha || facts.colourType == kColourTypeRgbAlpha)
        return true;
    return facts.colourType == kColourTypePalette && facts.transparency
        && singleTransparentEntry(*facts.transparency) == -2;
}

// A sample of a valid bit depth (1, 2, 4, 8 or 16) as 0..255.
int sampleToByte(quint32 sample, int bitDepth)
{
    if (bitDepth == 16)
        return int(sample >> 8);
    if (bitDepth == 8)
        return int(sample & 0xFF);
    // tRNS holds two bytes per sample at shallow depths too, so a value above the maximum is
    // capped before scaling: at 2 bits the maximum is 3, and 2 becomes 510 / 3 = 170. Depth 0
    // would divide by zero; validDepth rules it out earlier.
    const quint32 maximum = (1u << bitDepth) - 1;
    return int((std::min(sample, maximum) * 255) / maximum);
}

// Callers check the size first, since at + 1 must lie inside the data.
quint32 be16(const QByteArray& data, qsizetype at)
{
    return (quint32(uchar(data.at(at))) << 8) | uchar(data.at(at + 1));
}

} // namespace

bool pngHasAlphaChannel(const QByteArray& png)
{
    const auto facts = readFacts(png);
    return facts && hasAlphaChannel(*facts);
}

std::optional<QImage> pngAlphaMaskFromData(const QByteArray& png)
{
    // A PNG with just a key colour stops here, although its decoded image may have alpha too.
    if (!pngHasAlphaChannel(png))
        return std::nullopt;
    const auto loaded = loadImageFromData(png);
    if (!loaded)
        return std::nullopt;
    QImage mask = alphaChannelMask(loaded->image);
    if (mask.isNull())
        return std::nullopt;
    return mask;
}

std::optional<QImage> pngAlphaMask(const QString& path)
{
    const auto bytes = readImageFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return pngAlphaMaskFromData(*bytes);
}

std::optional<QColor> pngTransparentColourFromData(const QByteArray& png)
{
    const auto facts = readFacts(png);
    if (!facts || !facts->transparency || hasAlphaChannel(*facts))
        return std::nullopt;
    const QByteArray& trns = *facts->transparency;
    switch (facts->colourType) {
    case kColourTypeGrey: {
        if (trns.size() < 2)
            return std::nullopt;
        const int level = sampleToByte(be16(trns, 0), facts->bitDepth);
        return QColor(level, level, level);
    }
    case kColourTypeRgb:
        if (trns.size() < 6)
            return std::nullopt;
        return QColor(sampleToByte(be16(trns, 0), facts->bitDepth),
                      sampleToByte(be16(trns, 2), facts->bitDepth),
                      sampleToByte(be16(trns, 4), facts->bitDepth));
    case kColourTypePalette: {
        const int entry = singleTransparentEntry(trns);
        // Several or partial alphas were turned away above, so a negative entry means none is
        // transparent. The size test covers a tRNS longer than the palette: entry 4 needs 15 bytes
        // of PLTE.
        if (entry < 0 || !facts->palette || facts->palette->size() < 3 * (entry + 1))
            return std::nullopt;
        const QByteArray& plte = *facts->palette;
        return QColor(uchar(plte.at(3 * entry)), uchar(plte.at(3 * entry + 1)), uchar(plte.at(3 * entry + 2)));
    }
    default:
        return std::nullopt;
    }
}

std::optional<QColor> pngTransparentColour(const QString& path)
{
    const auto bytes = readImageFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return pngTransparentColourFromData(*bytes);
}

} // namespace tw::image
