/*
 * Encodes a page image as an RGB PNG through libpng into a QFile. writePagePng checks and converts
 * the image, owns the file, the row buffer and the libpng structures, and leaves the encoding to
 * writeImage. A failed write travels from writeBytes through png_error to failQuietly, which jumps
 * back into writeImage; that returns false, and writePagePng frees the structures and removes the
 * file.
 */
#include "PngPageWriter.h"

#include "platform/image/Resolution.h"

#include <QFile>

#include <png.h>

#include <vector>

namespace tw::toimg2 {

namespace {

[[noreturn]] void failQuietly(png_structp png, png_const_charp)
{
    // libpng requires that an error handler does not return; this jumps to the setjmp in
    // writeImage.
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

void writeBytes(png_structp png, png_bytep data, size_t length)
{
    auto* file = static_cast<QFile*>(png_get_io_ptr(png));
    if (file->write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length))
        png_error(png, "write failed");
}

void flushBytes(png_structp png)
{
    static_cast<QFile*>(png_get_io_ptr(png))->flush();
}

// Everything libpng may jump out of lives here, with no object that needs destroying; the row
// buffer belongs to the caller.
bool writeImage(png_structp png, png_infop info, QFile* file, const QImage& image, int dpi, png_bytep row)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, file, writeBytes, flushBytes);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const png_uint_32 perMetre = png_uint_32(image::pixelsPerMetreFromDpi(dpi));
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    // A drawn page is mostly flat colour: unfiltered rows at the fastest level compress about as
    // well as the adaptive filters at the default level, in a fraction of the time.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const quint32*>(image.constScanLine(y));
        png_bytep out = row;
        for (int x = 0; x < image.width(); ++x) {
            // The value is 0xAARRGGBB: 0xFF336699 becomes the bytes 33 66 99 (hex), and the top
            // byte is dropped.
            const quint32 pixel = in[x];
            *out++ = png_byte(pixel >> 16);
            *out++ = png_byte(pixel >> 8);
            *out++ = png_byte(pixel);
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

} // namespace

bool writePagePng(const QString& path, const QImage& source, int dpi)
{
    if (source.isNull() || dpi <= 0)
        return false;
    const QImage image = (source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32)
        ? source
        : source.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return false;

    // Allocated outside writeImage, so a jump there cannot skip its destructor.
    std::vector<png_byte> row(size_t(image.width()) * 3);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = png && info && writeImage(png, info, &file, image, dpi, row.data());
    // Also reached when creation failed; null pointers are accepted.
    png_destroy_write_struct(&png, &info);
    // flush() stands first so that it runs even after a failure. close() can fail too, so error()
    // is read after it, while written keeps the earlier results.
    written = file.flush() && written;
    file.close();
    written = file.error() == QFileDevice::NoError && written;
    if (!written)
        QFile::remove(path);
    return written;
}

} // namespace tw::toimg2
