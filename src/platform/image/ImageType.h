// The type of an image as the form-image commands see it: depth, size, and whether it is 8-bit grey.
#pragma once

#include <QImage>
#include <QList>
#include <QRgb>

namespace tw::image {

struct LoadedImage;

struct ImageType {
    int bitsPerPixel = 0; // 1, 4, 8, 16, 24, 32 …
    int width = 0;        // pixels
    int height = 0;       // pixels
    bool grey = false;    // true only for 8-bit grey images
};

// The type of a loaded file: the file's own depth and grey flag with the image's size.
ImageType imageType(const LoadedImage& loaded);

// The type of an image in memory, from its format: 1 for monochrome, 8 for Indexed8 (grey when
// every colour table entry is grey) and Grayscale8 (grey), 24 for any format without alpha of
// 24 or 32 bits (RGB32, RGB888 …), otherwise the format's depth (ARGB32 is 32).
ImageType imageType(const QImage& image);

// Only a 24-bit colour image or an 8-bit grey image may be written as JPEG.
bool mayBeSavedAsJpeg(const ImageType& type);

// True when every entry has equal red, green and blue (an empty table is not grey).
bool isGreyColourTable(const QList<QRgb>& table);

// The fields of a bitmap information header that callers read: width, height (positive: the
// image is described bottom-up as a device-independent bitmap is by default), bits per pixel.
struct BitmapHeader {
    qint32 width = 0;
    qint32 height = 0;
    quint16 bitCount = 0;
};

BitmapHeader bitmapHeader(const QImage& image);

} // namespace tw::image
