#include "platform/image/ImageFile.h"

#include "platform/image/BmpRows.h"
#include "platform/image/FileBytes.h"
#include "platform/image/ImageHeaders.h"
#include "platform/image/ImageType.h"
#include "platform/image/RegularFile.h"

#include <QBuffer>
#include <QImageReader>

namespace tw::image {

namespace {

constexpr int kAllocationLimitMiB = int(kMaxDecodedBytes / (1024 * 1024));

// Qt refuses images above its own allocation limit (128 MiB by default in Qt 6.4). Our own
// limit is checked from the header before decoding; Qt's is raised to match so the two agree.
// The setting is process-wide; a limit of 0 (no limit) or a higher one is left alone.
void raiseQtAllocationLimit()
{
    const int current = QImageReader::allocationLimit();
    if (current != 0 && current < kAllocationLimitMiB)
        QImageReader::setAllocationLimit(kAllocationLimitMiB);
}

} // namespace

bool exceedsDecodeLimit(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0)
        return false;
    return width > kMaxDecodedPixels / height;
}

namespace {

// Decodes a picture whose header was read and found within the limits, at scaledSize when valid.
LoadAttempt decode(const QByteArray& bytes, const HeaderInfo& header, QSize scaledSize)
{
    LoadAttempt attempt;
    attempt.declaredWidth = header.width;
    attempt.declaredHeight = header.height;
    raiseQtAllocationLimit();
    attempt.failure = LoadFailure::Damaged; // unless Qt decodes it below
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return attempt;
    const QByteArray format = qtFormatName(header.format);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    if (scaledSize.isValid())
        reader.setScaledSize(scaledSize);
    QImage image = reader.read();
    if (image.isNull())
        return attempt;

    LoadedImage loaded;
    loaded.image = std::move(image);
    loaded.fileSize = QSize(int(header.width), int(header.height));
    loaded.dpi = header.dpi.completed();
    loaded.bitsPerPixel = header.bitsPerPixel;
    loaded.grey = header.bitsPerPixel == 8
        && (header.greySamples
            || (loaded.image.format() == QImage::Format_Indexed8 && isGreyColourTable(loaded.image.colorTable())));
    loaded.format = format;
    attempt.loaded = std::move(loaded);
    return attempt;
}

// The header of a picture that may be decoded, or the attempt that says why not.
std::optional<HeaderInfo> decodableHeader(const QByteArray& bytes, LoadAttempt& refusal)
{
    const auto header = readHeaderInfo(bytes);
    if (!header) {
        refusal.failure = sniffImageFormat(bytes) == ImageFormat::Unknown ? LoadFailure::NotAPicture
                                                                          : LoadFailure::Damaged;
        return std::nullopt;
    }
    refusal.declaredWidth = header->width;
    refusal.declaredHeight = header->height;
    if (exceedsDecodeLimit(header->width, header->height)) {
        refusal.failure = LoadFailure::TooLarge;
        return std::nullopt;
    }
    return header;
}

} // namespace

LoadAttempt tryLoadImageFromData(const QByteArray& bytes)
{
    LoadAttempt refusal;
    const auto header = decodableHeader(bytes, refusal);
    return header ? decode(bytes, *header, {}) : refusal;
}

LoadAttempt tryLoadImage(const QString& path)
{
    if (std::optional<LoadAttempt> bmp = tryLoadRgbBmp(path))
        return std::move(*bmp);
    const FileRead file = readRegularFile(path, kMaxImageFileBytes);
    if (!file.bytes) {
        LoadAttempt attempt;
        if (file.openFailure == FileOpenFailure::NotRegular)
            attempt.failure = LoadFailure::NotAFile;
        else if (file.tooLarge)
            attempt.failure = LoadFailure::FileTooLarge;
        return attempt;
    }
    return tryLoadImageFromData(*file.bytes);
}

std::optional<LoadedImage> loadImageFromData(const QByteArray& bytes)
{
    return tryLoadImageFromData(bytes).loaded;
}

std::optional<LoadedImage> loadImageFromDataAtSize(const QByteArray& bytes,
                                                   const std::function<QSize(const HeaderInfo&)>& sizeFor)
{
    LoadAttempt refusal;
    const auto header = decodableHeader(bytes, refusal);
    if (!header)
        return std::nullopt;
    QSize scaled;
    if (header->format == ImageFormat::Jpeg && sizeFor) {
        const QSize shown = sizeFor(*header);
        // Only a real reduction pays: the decoder skips detail it would otherwise compute.
        if (shown.isValid() && qint64(shown.width()) * 2 <= header->width && qint64(shown.height()) * 2 <= header->height)
            scaled = shown;
    }
    return decode(bytes, *header, scaled).loaded;
}

std::optional<LoadedImage> loadImage(const QString& path)
{
    return tryLoadImage(path).loaded;
}

void setDpi(LoadedImage& loaded, Dpi dpi)
{
    loaded.dpi = dpi.completed();
    if (!loaded.dpi.isNone() && !loaded.image.isNull()) {
        loaded.image.setDotsPerMeterX(pixelsPerMetreFromDpi(loaded.dpi.x));
        loaded.image.setDotsPerMeterY(pixelsPerMetreFromDpi(loaded.dpi.y));
    }
}

} // namespace tw::image
