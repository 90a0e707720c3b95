/*
 * Builds small PNG, JPEG, BMP and GIF files in memory and patches chosen header fields, so that
 * tests control exactly what a file declares. Everything rests on the four append helpers, which
 * fix the byte order. PNG and GIF files are put together from their parts, while JPEG and BMP
 * files are first encoded by Qt from a gradient image and then edited at known offsets. The
 * patching functions therefore rely on the layout Qt writes and return a changed copy. Sizes and
 * fields are not checked against each other, which lets callers make files that contradict
 * themselves.
 */
#include "ImageBytes.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

namespace tw::image::test {

// Writes the low 16 bits and drops the rest: 60000 becomes EA 60.
void appendBe16(QByteArray& out, quint32 value)
{
    out.append(char((value >> 8) & 0xFF));
    out.append(char(value & 0xFF));
}

// High half first: 11811 becomes 00 00 2E 23.
void appendBe32(QByteArray& out, quint32 value)
{
    appendBe16(out, value >> 16);
    appendBe16(out, value & 0xFFFF);
}

void appendLe16(QByteArray& out, quint32 value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// Low half first: 11811 becomes 23 2E 00 00.
void appendLe32(QByteArray& out, quint32 value)
{
    appendLe16(out, value & 0xFFFF);
    appendLe16(out, value >> 16);
}

namespace {

// The CRC that PNG puts at the end of each chunk, worked out bit by bit without a table.
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= uchar(c);
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied only when the bit shifted out is 1.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The offset just after an APP0 segment that directly follows SOI, or 2, just after SOI, when
// there is none. The stored length counts its own two bytes, so it is added to 4: a length of 16
// gives 20.
qsizetype jfifSegmentEnd(const QByteArray& jpeg)
{
    if (jpeg.size() > 6 && uchar(jpeg[2]) == 0xFF && uchar(jpeg[3]) == 0xE0)
        return 4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5]));
    return 2;
}

} // namespace

// The length counts the data alone, whereas the CRC covers type and data. `type` must have at
// least four characters. The whole chunk is 12 bytes longer than its data.
QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray out;
    appendBe32(out, quint32(data.size()));
    const QByteArray body = QByteArray(type, 4) + data;
    out.append(body);
    appendBe32(out, crc32(body));
    return out;
}

QByteArray makePng(int width, int height, int bitDepth, int colourType, const QList<QByteArray>& rows,
                   const QList<QByteArray>& extraChunks)
{
    QByteArray ihdr;
    appendBe32(ihdr, quint32(width));
    appendBe32(ihdr, quint32(height));
    ihdr.append(char(bitDepth));
    ihdr.append(char(colourType));
    ihdr.append(QByteArray(3, '\0')); // compression, filter, interlace
    QByteArray raw;
    for (const QByteArray& row : rows)
        raw.append('\0').append(row);
    // qCompress gives a 4-byte length followed by a zlib stream, which is what IDAT holds.
    const QByteArray idat = qCompress(raw).mid(4);

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.append(pngChunk("IHDR", ihdr));
    // These go before IDAT because PLTE, tRNS and pHYs must come ahead of the image data.
    for (const QByteArray& chunk : extraChunks)
        png.append(chunk);
    png.append(pngChunk("IDAT", idat));
    png.append(pngChunk("IEND", {}));
    return png;
}

QByteArray physChunk(quint32 x, quint32 y, int unit)
{
    QByteArray data;
    appendBe32(data, x);
    appendBe32(data, y);
    data.append(char(unit));
    return pngChunk("pHYs", data);
}

bool pngHasChunk(const QByteArray& png, const char* type)
{
    // Starts after the 8-byte signature. Each step skips length, type, data and CRC: an IHDR with
    // 13 data bytes at 8 leads to 33. The loop needs 8 readable bytes for the next length and
    // type.
    qsizetype at = 8;
    while (at + 8 <= png.size()) {
        const quint32 length = (quint32(uchar(png[at])) << 24) | (quint32(uchar(png[at + 1])) << 16)
            | (quint32(uchar(png[at + 2])) << 8) | quint32(uchar(png[at + 3]));
        if (png.mid(at + 4, 4) == type)
            return true;
        at += 12 + qsizetype(length);
    }
    return false;
}

QByteArray qtEncode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return bytes;
}

QByteArray qtJpeg(bool grey)
{
    QImage image = gradientImage(16, 8);
    // Converted before encoding so that the JPEG is written as grey, not as colour with equal
    // channels.
    if (grey)
        image = image.convertToFormat(QImage::Format_Grayscale8);
    return qtEncode(image, "jpeg");
}

// The offsets hold only while the JFIF APP0 segment comes right after SOI, so this must be applied
// before withoutJfif. Densities are big-endian: 300 is stored as 01 2C.
QByteArray withJfifDensity(QByteArray jpeg, int units, int x, int y)
{
    jpeg[13] = char(units);
    jpeg[14] = char(x >> 8);
    jpeg[15] = char(x);
    jpeg[16] = char(y >> 8);
    jpeg[17] = char(y);
    return jpeg;
}

// With no APP0 segment the end is 2, and the JPEG comes back unchanged.
QByteArray withoutJfif(const QByteArray& jpeg)
{
    return jpeg.left(2) + jpeg.mid(jfifSegmentEnd(jpeg));
}

QByteArray withExifResolution(const QByteArray& jpeg, quint32 xNum, quint32 xDen, quint32 yNum,
                              quint32 yDen, int unit, bool bigEndian)
{
    auto put16 = [bigEndian](QByteArray& out, quint32 v) { bigEndian ? appendBe16(out, v) : appendLe16(out, v); };
    auto put32 = [bigEndian](QByteArray& out, quint32 v) { bigEndian ? appendBe32(out, v) : appendLe32(out, v); };

    // TIFF header (8 bytes), IFD0 with 3 entries at offset 8 (2 + 36 + 4 bytes), then the two
    // rationals at offsets 50 and 58.
    QByteArray tiff(bigEndian ? "MM" : "II");
    put16(tiff, 42);
    put32(tiff, 8);
    put16(tiff, 3);
    // Each entry is tag, type, count and value. A rational (type 5) takes 8 bytes and does not fit
    // the 4-byte value field, so the field holds its offset.
    put16(tiff, 0x011A); put16(tiff, 5); put32(tiff, 1); put32(tiff, 50);
    put16(tiff, 0x011B); put16(tiff, 5); put32(tiff, 1); put32(tiff, 58);
    // A short (type 3) fits the value field itself; it comes first and a zero short fills the
    // remaining two bytes.
    put16(tiff, 0x0128); put16(tiff, 3); put32(tiff, 1); put16(tiff, quint32(unit)); put16(tiff, 0);
    put32(tiff, 0); // no next IFD
    put32(tiff, xNum); put32(tiff, xDen);
    put32(tiff, yNum); put32(tiff, yDen);

    QByteArray segment("\xFF\xE1", 2);
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    // JPEG lengths are big-endian whatever order the TIFF part uses, and they count their own two
    // bytes: 6 + 66 + 2 = 74.
    appendBe16(segment, quint32(body.size() + 2));
    segment.append(body);
    const qsizetype at = jfifSegmentEnd(jpeg);
    return jpeg.left(at) + segment + jpeg.mid(at);
}

QByteArray withBmpPixelsPerMetre(QByteArray bmp, qint32 x, qint32 y)
{
    QByteArray fields;
    appendLe32(fields, quint32(x));
    appendLe32(fields, quint32(y));
    // Eight bytes replace eight, so the pixel data stays where the header says it is.
    bmp.replace(38, 8, fields);
    return bmp;
}

// Codes are added above the bits still waiting, and full bytes leave from the bottom. The six
// codes of tinyGif take 20 bits and come out as 44 34 05, the last byte padded with zero bits.
QByteArray packLzwCodes(const QList<std::pair<int, int>>& codesAndWidths)
{
    QByteArray out;
    quint32 buffer = 0;
    int bits = 0;
    for (const auto& [code, width] : codesAndWidths) {
        buffer |= quint32(code) << bits;
        bits += width;
        while (bits >= 8) {
            out.append(char(buffer & 0xFF));
            buffer >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0)
        out.append(char(buffer & 0xFF));
    return out;
}

QByteArray tinyGif(int gceFlags, int transparentIndex, const QByteArray& palette)
{
    QByteArray gif("GIF89a");
    appendLe16(gif, 2);             // logical screen width
    appendLe16(gif, 2);             // and height
    // The low three bits hold n for a table of 2^(n+1) entries, so 1 means 4.
    gif.append(char(0x80 | 0x10 | 0x01)); // global table, 2-bit colour resolution, 4 entries
    gif.append('\0');               // background index
    gif.append('\0');               // aspect ratio
    // Cut or zero-filled to 12 bytes, so the blocks after it keep their offsets: without the
    // control extension the image separator is at byte 25.
    gif.append(palette.isEmpty() ? QByteArray("\xFF\x00\x00" "\x00\xFF\x00" "\x00\x00\xFF" "\xFF\xFF\xFF", 12)
                                 : palette.left(12).leftJustified(12, '\0'));
    if (gceFlags >= 0) {
        gif.append(QByteArray("\x21\xF9\x04", 3));
        gif.append(char(gceFlags));
        gif.append(QByteArray(2, '\0')); // delay
        gif.append(char(transparentIndex));
        gif.append('\0');
    }
    gif.append(char(0x2C));
    appendLe16(gif, 0);
    appendLe16(gif, 0);
    appendLe16(gif, 2);
    appendLe16(gif, 2);
    gif.append('\0'); // no local table, not interlaced
    // Minimum code size 2: clear = 4, end = 5, codes start 3 bits wide and grow to 4 bits once
    // the decoder's table reaches entry 8 (after the third pixel code).
    gif.append(char(2));
    const QByteArray codes = packLzwCodes({{4, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 4}, {5, 4}});
    gif.append(char(codes.size()));
    gif.append(codes);
    gif.append('\0'); // block terminator
    gif.append(char(0x3B));
    return gif;
}

QString writeFile(const QString& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir + QLatin1Char('/') + name;
    QFile file(path);
    // A short write counts as failure too. The file closes on return, so the caller can open the
    // path at once.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// An unreadable file and an empty one both give an empty array.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QImage gradientImage(int width, int height, QImage::Format format)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Every product wraps at 256: column 7 gives 259, stored as 3. The factors are odd, so a
    // channel repeats only after 256 steps.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 37) & 0xFF, (y * 53) & 0xFF, ((x + y) * 29) & 0xFF));
    return image.convertToFormat(format);
}

} // namespace tw::image::test
