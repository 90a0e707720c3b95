/*
 * Copies an image into a flat array of 32-bit pixels, changes contrast and brightness there and
 * copies it back. AdjustPixels clips the area to the array, builds one lookup table and applies it
 * to the three colour bytes, leaving alpha as it is.
 */
#include "formimage/PixelAdjustment.h"

#include "platform/Rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace tw::formimage {

namespace {

constexpr double kPivot = 170.0;
constexpr int kLimit = 100;

using ChannelTable = std::array<quint8, 256>;

int cutTo(int value, int low, int high)
{
    return std::clamp(value, low, high);
}

// What every colour byte value becomes; the arithmetic is done once per value, not per pixel.
ChannelTable channelTable(int contrast, int brightness)
{
    contrast = cutTo(contrast, -kLimit, kLimit);
    brightness = cutTo(brightness, -kLimit, kLimit);
    const double x = contrast / 100.0;
    ChannelTable table{};
    for (int v = 0; v < 256; ++v) {
        int e = 0;
        if (contrast <= 0) {
            // Contrast 0 keeps v; lower values pull it towards the pivot. At -50, 100 becomes 135,
            // and at -100 every value becomes 170.
            e = platform::roundHalfEven(std::abs(x) * (kPivot - v) + v);
        } else {
            const int l = platform::roundHalfEven(x * 170.0);
            const int m = platform::roundHalfEven(255.0 - x * 85.0);
            // Contrast 50 gives l = 85, m = 212 and f = 2, so 100 becomes 30 and 200 becomes 230.
            const double f = 256.0 / (m - l + 1); // m >= 170 >= l, so never a division by 0
            e = platform::roundHalfEven(f * (v - kPivot) + kPivot);
        }
        // Cutting before brightness is added matters: a contrast result of 290 with brightness -20
        // gives 235, not 255.
        e = cutTo(e, 0, 255);
        table[size_t(v)] = quint8(cutTo(e + brightness, 0, 255));
    }
    return table;
}

// The area's right or bottom end: a length of 0 reaches the end of the array.
qint64 areaEnd(int start, int length, int size)
{
    // The sum is 64-bit, so a large start and length cannot overflow. A start of -5 with length 20
    // ends at 15.
    return length == 0 ? qint64(size) : qint64(start) + length;
}

} // namespace

PixelArray ReadPixels(const QImage& image)
{
    PixelArray array;
    if (image.isNull())
        return array;
    array.alpha = image.hasAlphaChannel();
    // Both formats use four bytes per pixel, which lets whole rows be copied with memcpy.
    const QImage source = image.convertToFormat(array.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (source.isNull())
        return array;
    array.width = source.width();
    array.height = source.height();
    array.pixels.resize(size_t(array.width) * size_t(array.height));
    for (int y = 0; y < array.height; ++y)
        std::memcpy(array.row(y), source.constScanLine(y), size_t(array.width) * sizeof(quint32));
    return array;
}

QImage WritePixels(const PixelArray& pixels)
{
    // The size must match exactly, since the row copies below rely on it.
    if (pixels.width <= 0 || pixels.height <= 0
        || pixels.pixels.size() != size_t(pixels.width) * size_t(pixels.height))
        return {};
    QImage image(pixels.width, pixels.height, pixels.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(image.scanLine(y), pixels.row(y), size_t(pixels.width) * sizeof(quint32));
    return image;
}

void AdjustPixels(PixelArray& pixels, int contrast, int brightness, int left, int top, int width, int height)
{
    if (width < 0 || height < 0 || pixels.width <= 0 || pixels.height <= 0
        || pixels.pixels.size() != size_t(pixels.width) * size_t(pixels.height))
        return;
    const int x0 = std::max(left, 0);
    const int y0 = std::max(top, 0);
    const int x1 = int(std::min<qint64>(areaEnd(left, width, pixels.width), pixels.width));
    const int y1 = int(std::min<qint64>(areaEnd(top, height, pixels.height), pixels.height));
    // An area wholly outside the array changes nothing.
    if (x0 >= x1 || y0 >= y1)
        return;

    const ChannelTable table = channelTable(contrast, brightness);
    for (int y = y0; y < y1; ++y) {
        quint32* row = pixels.row(y);
        for (int x = x0; x < x1; ++x) {
            const quint32 p = row[x];
            row[x] = (p & 0xff000000u) | (quint32(table[(p >> 16) & 0xffu]) << 16)
                | (quint32(table[(p >> 8) & 0xffu]) << 8) | quint32(table[p & 0xffu]);
        }
    }
}

} // namespace tw::formimage
