/*
 * Sorts a picture file's transparency into alpha channel, key colour or none, and rewrites decoded
 * pixels into the opaque forms that suit each answer. For a key colour, keyColourFreeOf should run
 * on the decoded picture first and its result go to withKeyColourForTransparent; otherwise painted
 * pixels could share the key and vanish with the background. For an alpha channel, colourSamples
 * and alphaChannelMask split the picture into colour and coverage of the same size. The functions
 * share no state, and those that return an image give a null one for a null picture.
 */
#include "platform/image/PictureTransparency.h"

#include "platform/image/GifFile.h"
#include "platform/image/PngTransparency.h"

#include <QPainter>

#include <vector>

namespace tw::image {

PictureTransparency pngTransparency(const QByteArray& png)
{
    // A palette PNG also ends here when its tRNS has partial alpha or several transparent entries,
    // which one key colour cannot express.
    if (pngHasAlphaChannel(png))
        return {TransparencyKind::AlphaChannel, {}};
    if (const auto key = pngTransparentColourFromData(png))
        return {TransparencyKind::KeyColour, *key};
    return {};
}

PictureTransparency gifTransparency(const QByteArray& gif)
{
    const auto info = gifInfoFromData(gif);
    if (!info)
        return {};
    if (const auto key = info->transparentColour())
        return {TransparencyKind::KeyColour, *key};
    return {};
}

QColor keyColourFreeOf(const QImage& decoded, const QColor& wanted)
{
    const QImage argb = decoded.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull())
        return wanted;
    // One bit for each of the 2^24 colours: 2 MiB, whatever the picture's size.
    constexpr quint32 kColours = 1u << 24;
    std::vector<quint64> taken(kColours / 64, 0);
    const int width = argb.width();
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            // These pixels will take the key themselves, so their stored colour does not block it.
            if (qAlpha(line[x]) == 0)
                continue;
            const quint32 colour = line[x] & 0x00FFFFFFu;
            taken[colour / 64] |= quint64(1) << (colour % 64);
        }
    }
    const quint32 first = quint32(qRgb(wanted.red(), wanted.green(), wanted.blue())) & 0x00FFFFFFu;
    for (quint32 step = 0; step < kColours; ++step) {
        const quint32 colour = (first + step) % kColours;
        if (taken[colour / 64] == ~quint64(0)) { // a word of 64 taken colours: go on after it
            // The loop adds one more, landing on the next word's first bit: at bit 10, 53 plus 1
            // moves on 54 colours. 2^24 is a multiple of 64, so this also holds across the wrap to
            // black.
            step += 63 - colour % 64;
            continue;
        }
        if (!(taken[colour / 64] & (quint64(1) << (colour % 64))))
            return QColor(QRgb(0xFF000000u | colour));
    }
    return wanted;
}

QImage withKeyColourForTransparent(const QImage& decoded, const QColor& key)
{
    if (decoded.isNull())
        return {};
    if (!decoded.hasAlphaChannel())
        return decoded.convertToFormat(QImage::Format_RGB32);
    // Straight, not premultiplied, alpha, so a half-transparent pixel keeps its full colour when
    // its alpha byte is set to 255.
    const QImage argb = decoded.convertToFormat(QImage::Format_ARGB32);
    QImage out(argb.size(), QImage::Format_RGB32);
    if (argb.isNull() || out.isNull())
        return {};
    const QRgb keyPixel = qRgb(key.red(), key.green(), key.blue());
    const int width = argb.width();
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qAlpha(in[x]) == 0 ? keyPixel : (in[x] | 0xFF000000u);
    }
    return out;
}

QImage laidOverWhite(const QImage& picture)
{
    if (picture.isNull())
        return {};
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
    QImage flat(picture.size(), QImage::Format_RGB32);
    if (flat.isNull())
        return {};
    // A new QImage holds uninitialised pixels, and the drawing below blends with what is already
    // there.
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    painter.end();
    return flat;
}

// Unlike laidOverWhite this does no blending: 0x00FF0000, a fully transparent red, becomes
// 0xFFFF0000.
QImage colourSamples(const QImage& picture)
{
    if (picture.isNull())
        return {};
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
    // Non-premultiplied pixels still hold the colour of transparent pixels.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    QImage out(argb.size(), QImage::Format_RGB32);
    if (argb.isNull() || out.isNull())
        return {};
    const int width = argb.width();
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = in[x] | 0xFF000000u;
    }
    return out;
}

QImage alphaChannelMask(const QImage& picture)
{
    if (picture.isNull())
        return {};
    QImage mask(picture.size(), QImage::Format_Grayscale8);
    if (mask.isNull())
        return {};
    if (!picture.hasAlphaChannel()) {
        // No alpha channel means full coverage, so the mask is 255 throughout.
        mask.fill(255);
        return mask;
    }
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull())
        return {};
    const int width = argb.width();
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* out = mask.scanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = uchar(qAlpha(in[x]));
    }
    return mask;
}

} // namespace tw::image
