/*
 * Turns an image into the bytes of an opaque RGB PNG and puts them on disk through a neighbouring
 * temporary file. The pixels are flattened to 32 bits, packed into rows, deflated as one block and
 * wrapped in the three chunks a minimal PNG needs. An empty array stands for failure in the
 * encoder, and the saver turns it into false before it has created or removed anything.
 */
#include "platform/image/QuickPng.h"

#include "platform/image/ImageFile.h"
#include "platform/image/PngChunks.h"

#include <QFile>
#include <QPainter>
#include <QtEndian>

namespace tw::image {

namespace {

constexpr int kFastestLevel = 1;
constexpr char kColourType = 2; // RGB, 8 bits a sample

QImage opaqueRgb32(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage flat(image.size(), QImage::Format_RGB32);
    if (flat.isNull())
        return {};
    // A QImage made from a size starts with undefined pixels, so the white must be down before the
    // painter blends onto it.
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

// Each row: filter byte 0 (none), then red, green, blue of every pixel.
QByteArray rawRows(const QImage& rgb)
{
    const int width = rgb.width();
    // The product is taken in qsizetype so a large page does not overflow int. A 2 by 2 image
    // needs 2 * (1 + 6) = 14 bytes, which the loops fill exactly.
    QByteArray raw(qsizetype(rgb.height()) * (1 + 3 * qsizetype(width)), Qt::Uninitialized);
    char* out = raw.data();
    for (int y = 0; y < rgb.height(); ++y) {
        *out++ = 0;
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            *out++ = char(qRed(line[x]));
            *out++ = char(qGreen(line[x]));
            *out++ = char(qBlue(line[x]));
        }
    }
    return raw;
}

} // namespace

QByteArray encodeQuickPng(const QImage& image)
{
    if (image.isNull() || exceedsDecodeLimit(image.width(), image.height()))
        return {};
    const QImage rgb = opaqueRgb32(image);
    if (rgb.isNull())
        return {};
    // qCompress gives the zlib stream IDAT holds, after four bytes of its own length field.
    const QByteArray compressed = qCompress(rawRows(rgb), kFastestLevel);
    // Four bytes or fewer would be the length field alone, with no zlib data behind it.
    if (compressed.size() <= 4)
        return {};

    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(rgb.width()), header.data());
    qToBigEndian<quint32>(quint32(rgb.height()), header.data() + 4);
    header[8] = 8; // bits a sample
    header[9] = kColourType;
    // compression, filter and interlace methods stay 0

    QByteArray png = pngSignature();
    png += makePngChunk("IHDR", header);
    png += makePngChunk("IDAT", compressed.mid(4));
    png += makePngChunk("IEND", {});
    return png;
}

bool saveQuickPng(const QString& path, const QImage& image)
{
    const QByteArray bytes = encodeQuickPng(image);
    if (bytes.isEmpty() || path.isEmpty())
        return false;
    // The same folder as the target, so the rename is not a copy between file systems.
    const QString part = path + QStringLiteral(".part");
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The flush pushes QFile's own buffer out, so a full disk shows up here and not after the old
    // target is gone.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        QFile::remove(part);
        return false;
    }
    // QFile::rename does not overwrite an existing file, so the old target has to go first.
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(part);
        return false;
    }
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        return false;
    }
    return true;
}

} // namespace tw::image
