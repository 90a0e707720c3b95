#include "platform/image/ImageSave.h"

#include "platform/image/FileBytes.h"
#include "platform/image/ImageType.h"
#include "platform/image/PngChunks.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>

namespace tw::image {

namespace {

QByteArray encodeWithQt(const QImage& image, const char* format, int quality = -1)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return bytes;
}

void putLe32(QByteArray& bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i));
}

void putBe16(QByteArray& bytes, qsizetype at, quint32 value)
{
    bytes[at] = char(value >> 8);
    bytes[at + 1] = char(value);
}

void appendBe16(QByteArray& bytes, quint32 value)
{
    bytes.append(char(value >> 8));
    bytes.append(char(value));
}

// A copy without text entries, so the writers store no text taken over from a loaded file.
QImage withoutText(const QImage& image)
{
    if (image.textKeys().isEmpty())
        return image;
    QImage copy(image.size(), image.format());
    if (copy.isNull())
        return {};
    for (int y = 0; y < image.height(); ++y)
        std::copy_n(image.constScanLine(y), image.bytesPerLine(), copy.scanLine(y));
    copy.setColorTable(image.colorTable());
    copy.setDotsPerMeterX(image.dotsPerMeterX());
    copy.setDotsPerMeterY(image.dotsPerMeterY());
    return copy;
}

QImage withResolution(QImage image, Dpi dpi)
{
    const Dpi full = dpi.completed();
    if (!full.isNone()) {
        image.setDotsPerMeterX(pixelsPerMetreFromDpi(full.x));
        image.setDotsPerMeterY(pixelsPerMetreFromDpi(full.y));
    }
    return image;
}

// The JFIF APP0 segment right after SOI: density units at byte 13, X and Y density at 14 and 16.
QByteArray setJfifDensity(QByteArray jpeg, Dpi dpi)
{
    const Dpi full = dpi.completed();
    const int units = full.isNone() ? 0 : 1;
    const int x = full.isNone() ? 1 : std::min(full.x, 0xFFFF);
    const int y = full.isNone() ? 1 : std::min(full.y, 0xFFFF);
    if (jpeg.size() >= 18 && jpeg.startsWith("\xFF\xD8\xFF\xE0") && jpeg.mid(6, 5) == QByteArray("JFIF\0", 5)) {
        jpeg[13] = char(units);
        putBe16(jpeg, 14, quint32(x));
        putBe16(jpeg, 16, quint32(y));
        return jpeg;
    }
    // No JFIF segment: insert one after SOI.
    QByteArray app0("\xFF\xE0\x00\x10JFIF\x00\x01\x01", 11);
    app0.append(char(units));
    appendBe16(app0, quint32(x));
    appendBe16(app0, quint32(y));
    app0.append(QByteArray(2, '\0')); // no thumbnail
    return jpeg.left(2) + app0 + jpeg.mid(2);
}

bool isLatin1Text(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() == '\n' || (c.unicode() >= 0x20 && c.unicode() <= 0x7E)
            || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF);
    });
}

QByteArray textChunkData(const QString& text, QByteArray* type)
{
    QByteArray data(kPngTextKey);
    data.append('\0');
    if (isLatin1Text(text)) {
        *type = "tEXt";
        data.append(text.toLatin1());
    } else {
        *type = "iTXt";
        data.append('\0'); // not compressed
        data.append('\0'); // compression method
        data.append('\0'); // no language tag
        data.append('\0'); // no translated keyword
        data.append(text.toUtf8());
    }
    return data;
}

QImage opaqueImage(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    if (flat.isNull())
        return {};
    flat.fill(Qt::white);
    flat.setDotsPerMeterX(image.dotsPerMeterX());
    flat.setDotsPerMeterY(image.dotsPerMeterY());
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

} // namespace

QByteArray encodeBmp(const QImage& image, Dpi dpi)
{
    QByteArray bytes = encodeWithQt(withoutText(image), "bmp");
    // Qt writes a 40-byte information header; the resolution fields sit at bytes 38 and 42.
    if (bytes.size() < 54 || bytes.at(14) != 40)
        return {};
    const Dpi full = dpi.completed();
    putLe32(bytes, 38, quint32(pixelsPerMetreFromDpi(full.x)));
    putLe32(bytes, 42, quint32(pixelsPerMetreFromDpi(full.y)));
    return bytes;
}

QByteArray encodeJpeg(const QImage& image, int quality, Dpi dpi)
{
    QImage source = withoutText(image);
    if (source.format() == QImage::Format_Indexed8 && isGreyColourTable(source.colorTable()))
        source = source.convertToFormat(QImage::Format_Grayscale8);
    const QByteArray bytes = encodeWithQt(source, "jpeg", std::clamp(quality, 0, 100));
    if (bytes.isEmpty())
        return {};
    return setJfifDensity(bytes, dpi);
}

QByteArray encodePng(const QImage& image, const PngSaveOptions& options)
{
    if (image.isNull())
        return {};
    QImage source = options.transparentColour ? image.convertToFormat(QImage::Format_RGB32)
                                              : opaqueImage(image);
    source = withResolution(withoutText(source), options.dpi);
    QByteArray png = encodeWithQt(source, "png");
    if (png.isEmpty())
        return {};

    // Qt writes pHYs from the image's dots per metre, which always has a value, and may add
    // text chunks of its own; both are replaced by what the options say.
    QList<QByteArray> dropped{"tEXt", "zTXt", "iTXt"};
    if (options.dpi.isNone())
        dropped.append("pHYs");
    png = removePngChunks(png, dropped);

    if (options.transparentColour) {
        const QColor key = options.transparentColour->toRgb();
        QByteArray trns;
        appendBe16(trns, quint32(key.red()));
        appendBe16(trns, quint32(key.green()));
        appendBe16(trns, quint32(key.blue()));
        png = insertPngChunkBeforeImageData(png, "tRNS", trns);
    }
    if (!options.text.isEmpty() && !png.isEmpty()) {
        QByteArray type;
        const QByteArray data = textChunkData(options.text, &type);
        png = insertPngChunkBeforeImageData(png, type.constData(), data);
    }
    return png;
}

// The same bytes as encodeBmp, written straight into the file: a page of a hundred megabytes is
// never held a second time as bytes.
bool saveBmp(const QString& path, const QImage& image, Dpi dpi)
{
    const QImage source = withoutText(image);
    if (source.isNull() || path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "bmp");
    const Dpi full = dpi.completed();
    QByteArray resolution(8, '\0');
    putLe32(resolution, 0, quint32(pixelsPerMetreFromDpi(full.x)));
    putLe32(resolution, 4, quint32(pixelsPerMetreFromDpi(full.y)));
    // Qt writes a 40-byte information header; the resolution fields sit at bytes 38 and 42.
    const bool written = writer.write(source) && file.size() >= 54 && file.seek(38)
        && file.write(resolution) == resolution.size();
    if (!written) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool saveJpeg(const QString& path, const QImage& image, int quality, Dpi dpi)
{
    return writeFileAtomically(path, encodeJpeg(image, quality, dpi));
}

bool savePng(const QString& path, const QImage& image, const PngSaveOptions& options)
{
    return writeFileAtomically(path, encodePng(image, options));
}

} // namespace tw::image
