#include "overlay/file/PictureRecord.h"

#include "platform/image/LargeImage.h"

#include <QtEndian>

#include <cstring>
#include <limits>

namespace tw::overlay::file {

namespace {

// Rows converted per piece handed to the writer, so a large picture is not copied whole.
constexpr int kRowsPerPiece = 64;
// Bytes of rows read per piece, so a large picture is never held twice in memory.
constexpr qint64 kPieceBytes = qint64(1) << 20;

// One row of 24-bit blue, green, red pixels to opaque 32-bit pixels. Four pixels are twelve
// bytes, three little-endian words, which gives whole pixels with a few shifts.
void convertBgrRow(const uchar* src, quint32* dst, int width)
{
    int x = 0;
    for (; x + 4 <= width; x += 4, src += 12) {
        quint32 w0, w1, w2;
        memcpy(&w0, src, 4);
        memcpy(&w1, src + 4, 4);
        memcpy(&w2, src + 8, 4);
        w0 = qFromLittleEndian(w0);
        w1 = qFromLittleEndian(w1);
        w2 = qFromLittleEndian(w2);
        dst[x] = 0xFF000000u | (w0 & 0xFFFFFFu);
        dst[x + 1] = 0xFF000000u | (w0 >> 24) | ((w1 & 0xFFFFu) << 8);
        dst[x + 2] = 0xFF000000u | (w1 >> 16) | ((w2 & 0xFFu) << 16);
        dst[x + 3] = 0xFF000000u | (w2 >> 8);
    }
    for (; x < width; ++x, src += 3)
        dst[x] = 0xFF000000u | (quint32(src[2]) << 16) | (quint32(src[1]) << 8) | quint32(src[0]);
}

// One row of 32-bit pixels as 24-bit blue, green, red; returns the end of what was written.
// Four pixels make three little-endian words.
uchar* writeBgrRow(const quint32* src, uchar* dst, int width)
{
    int x = 0;
    for (; x + 4 <= width; x += 4, dst += 12) {
        const quint32 p0 = src[x], p1 = src[x + 1], p2 = src[x + 2], p3 = src[x + 3];
        const quint32 w0 = qToLittleEndian((p0 & 0xFFFFFFu) | (p1 << 24));
        const quint32 w1 = qToLittleEndian(((p1 >> 8) & 0xFFFFu) | (p2 << 16));
        const quint32 w2 = qToLittleEndian(((p2 >> 16) & 0xFFu) | (p3 << 8));
        memcpy(dst, &w0, 4);
        memcpy(dst + 4, &w1, 4);
        memcpy(dst + 8, &w2, 4);
    }
    for (; x < width; ++x, dst += 3) {
        const quint32 p = src[x];
        dst[0] = uchar(p);       // blue
        dst[1] = uchar(p >> 8);  // green
        dst[2] = uchar(p >> 16); // red
    }
    return dst;
}

} // namespace

bool fitsPictureRecord(const QImage& picture)
{
    if (picture.isNull())
        return true;
    return pixelBytesFor(picture.width(), picture.height()) <= std::numeric_limits<quint32>::max()
        && rowWidthFor(picture.width()) <= std::numeric_limits<qint32>::max();
}

void writeEmptyPictureRecord(ByteWriter& out)
{
    out.writeInt32(0);
    out.writeInt32(0);
    out.writeInt32(0);
    out.writeEmptyArray();
}

void writePictureRecord(ByteWriter& out, const QImage& picture)
{
    if (picture.isNull() || !fitsPictureRecord(picture)) {
        writeEmptyPictureRecord(out);
        return;
    }
    QImage image = picture;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);

    const int width = image.width();
    const int height = image.height();
    const qint64 rowWidth = rowWidthFor(width);
    const qsizetype rowBytes = qsizetype(rowWidth * 3);
    out.writeInt32(width);
    out.writeInt32(qint32(rowWidth));
    out.writeInt32(height);
    out.writeByteArrayHeader(quint32(pixelBytesFor(width, height)));

    for (int y0 = 0; y0 < height; y0 += kRowsPerPiece) {
        const int rows = qMin(kRowsPerPiece, height - y0);
        auto* dst = reinterpret_cast<uchar*>(out.extend(rowBytes * rows));
        for (int y = y0; y < y0 + rows; ++y) {
            uchar* end = writeBgrRow(reinterpret_cast<const quint32*>(image.constScanLine(y)), dst, width);
            memset(end, 0, size_t(rowBytes - qsizetype(width) * 3));
            dst += rowBytes;
        }
        out.passOnIfLarge();
    }
}

bool readPictureRecord(ByteReader& in, QImage& picture)
{
    qint32 width = 0;
    qint32 rowWidth = 0;
    qint32 height = 0;
    qint64 count = 0;
    if (!in.readInt32(width) || !in.readInt32(rowWidth) || !in.readInt32(height) || !in.readArrayHeader(count))
        return false;
    if (width < 0 || rowWidth < width || height < 0)
        return false;
    // rowWidth × height stays below 2^62, so the product is safe; times 3 only once it is known small.
    const qint64 cells = qint64(rowWidth) * height;
    if (cells > count / 3 || cells * 3 != count)
        return false;
    QByteArrayView rows;
    if (width == 0 || height == 0) {
        // An entry without a picture (or a picture without pixels): nothing to show.
        picture = QImage();
        return in.take(count, rows);
    }

    // The array count was checked against the file, so the picture is at most 4/3 of the file's size.
    QImage image = tw::image::allocateLargeImage(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return false;
    const qint64 rowBytes = qint64(rowWidth) * 3;
    const int rowsPerPiece = int(qBound(qint64(1), kPieceBytes / rowBytes, qint64(height)));
    for (int y0 = 0; y0 < height; y0 += rowsPerPiece) {
        const int n = qMin(rowsPerPiece, height - y0);
        if (!in.take(rowBytes * n, rows))
            return false;
        for (int y = 0; y < n; ++y) {
            const auto* src = reinterpret_cast<const uchar*>(rows.data()) + y * rowBytes;
            convertBgrRow(src, reinterpret_cast<quint32*>(image.scanLine(y0 + y)), width);
        }
    }
    picture = image;
    return true;
}

} // namespace tw::overlay::file
