// Small picture files assembled byte by byte for the image tests (independent of the code under test).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>

#include <utility>

namespace tw::image::test {

void appendBe16(QByteArray& out, quint32 value);
void appendBe32(QByteArray& out, quint32 value);
void appendLe16(QByteArray& out, quint32 value);
void appendLe32(QByteArray& out, quint32 value);

// ---- PNG
QByteArray pngChunk(const char* type, const QByteArray& data);
// A complete PNG: IHDR, the extra chunks (already framed with pngChunk), one IDAT holding the
// rows (each row's raw bytes, a filter byte 0 is added), IEND.
QByteArray makePng(int width, int height, int bitDepth, int colourType, const QList<QByteArray>& rows,
                   const QList<QByteArray>& extraChunks = {});
// The pHYs chunk with the given pixels per unit and unit (1 = metre, 0 = aspect only).
QByteArray physChunk(quint32 x, quint32 y, int unit);
// Whether the PNG contains a chunk of that type (walks the chunk list).
bool pngHasChunk(const QByteArray& png, const char* type);

// ---- JPEG
// A small colour (or grey) JPEG as Qt writes it, starting with SOI and a JFIF APP0 segment.
QByteArray qtJpeg(bool grey = false);
// The JPEG with its JFIF APP0 density set (units at byte 13, densities at 14 and 16).
QByteArray withJfifDensity(QByteArray jpeg, int units, int x, int y);
// The JPEG without its leading JFIF APP0 segment.
QByteArray withoutJfif(const QByteArray& jpeg);
// The JPEG with an EXIF APP1 segment right after SOI (and after APP0 if present) carrying
// XResolution, YResolution and ResolutionUnit in IFD0.
QByteArray withExifResolution(const QByteArray& jpeg, quint32 xNum, quint32 xDen, quint32 yNum,
                              quint32 yDen, int unit, bool bigEndian = false);

// ---- BMP / any format Qt writes
QByteArray qtEncode(const QImage& image, const char* format);
// The BMP with its pixels-per-metre fields (bytes 38 and 42) set.
QByteArray withBmpPixelsPerMetre(QByteArray bmp, qint32 x, qint32 y);

// ---- GIF
// Packs LZW codes, each with its bit width, least significant bit first.
QByteArray packLzwCodes(const QList<std::pair<int, int>>& codesAndWidths);
// A 2 x 2 GIF89a whose pixels are the global colour table entries 0, 1 (top row), 2, 3
// (bottom row). The table is red, green, blue, white unless `palette` gives its four entries
// (12 bytes). gceFlags < 0 leaves out the graphic control extension; otherwise it precedes the
// image with those flags and transparentIndex.
QByteArray tinyGif(int gceFlags, int transparentIndex, const QByteArray& palette = {});

// ---- files
// Writes the bytes to dir/name and returns the path; empty when writing failed.
QString writeFile(const QString& dir, const QString& name, const QByteArray& bytes);
QByteArray readFile(const QString& path);

// An image of the given format whose pixels differ from each other (a colour gradient).
QImage gradientImage(int width, int height, QImage::Format format = QImage::Format_RGB32);

} // namespace tw::image::test
