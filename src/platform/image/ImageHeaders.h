// What the header bytes of a PNG, JPEG, BMP or GIF file say: size, depth, grey samples, resolution.
#pragma once

#include "platform/image/Resolution.h"

#include <QByteArray>

#include <optional>

namespace tw::image {

enum class ImageFormat { Unknown, Png, Jpeg, Bmp, Gif };

// The format named by the file's first bytes (signature), whatever the file name says.
ImageFormat sniffImageFormat(const QByteArray& bytes);

// The Qt image format name for a format ("png", "jpeg", "bmp", "gif"); empty for Unknown.
QByteArray qtFormatName(ImageFormat format);

// Facts read from a file's own bytes, before any decoding.
struct HeaderInfo {
    ImageFormat format = ImageFormat::Unknown;
    qint64 width = 0;  // pixels
    qint64 height = 0; // pixels, always positive (a top-down BMP too)
    int bitsPerPixel = 0; // as stored: PNG bit depth x channels, JPEG 8 x components, BMP bit count, GIF 8
    bool greySamples = false; // 8-bit grey samples stored as such (PNG grey, one-component JPEG)
    Dpi dpi;                  // the resolution the file carries; {0, 0} when it carries none
};

// Reads the header of a complete, well-formed file. nullopt when the format is unknown, the
// header is invalid, or the file is cut short: a PNG without IEND, a JPEG whose marker chain does
// not reach EOI, an uncompressed BMP shorter than its pixel rows, a GIF whose first image's data
// is not complete.
//
// Resolution sources: PNG pHYs with unit metre (unit 0 is an aspect ratio only: none);
// JPEG JFIF density with units 1 (dpi) or 2 (dots per cm), else EXIF XResolution/YResolution
// (unit inch, centimetre, or none), else none; BMP pixels per metre (0 or less: none);
// GIF never carries one.
std::optional<HeaderInfo> readHeaderInfo(const QByteArray& bytes);

// Where a BMP file's pixel rows lie and how they are stored.
struct BmpLayout {
    HeaderInfo info;
    qint64 pixelOffset = 0;   // from the start of the file
    quint32 compression = 0;  // 0 rows as they are; 1, 2 run-length encoded; 3, 6 bit fields
    bool topDown = false;     // the first row stored is the top one (a negative height in the file)
    qint64 rowBytes = 0;      // one uncompressed row with its padding to 4 bytes; 0 when compressed
    qint32 pixelsPerMetreX = 0; // as the file gives them (0 when it gives none)
    qint32 pixelsPerMetreY = 0;
};

// The layout of a BMP file from its first bytes (at least its file and information headers, 54
// bytes for most files) and the file's size, checked as readHeaderInfo checks a whole file.
std::optional<BmpLayout> readBmpLayout(const QByteArray& head, qint64 fileSize);

} // namespace tw::image
