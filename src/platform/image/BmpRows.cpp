#include "platform/image/BmpRows.h"

#include "platform/image/FileBytes.h"
#include "platform/image/ImageHeaders.h"
#include "platform/image/LargeImage.h"
#include "platform/image/RegularFile.h"

#include <QFile>

#include <algorithm>

namespace tw::image {

namespace {

constexpr qint64 kHeadBytes = 14 + 124; // the file header and the largest information header
constexpr qint64 kBandBytes = qint64(1) << 20; // rows read at a time: a buffer that stays in cache

// One stored row (blue, green, red per pixel) as an opaque RGB32 row.
void convertRow(const uchar* in, QRgb* out, int width)
{
    for (int x = 0; x < width; ++x, in += 3)
        out[x] = 0xFF000000u | (QRgb(in[2]) << 16) | (QRgb(in[1]) << 8) | QRgb(in[0]);
}

LoadAttempt refused(LoadFailure failure, const HeaderInfo& info)
{
    LoadAttempt attempt;
    attempt.failure = failure;
    attempt.declaredWidth = info.width;
    attempt.declaredHeight = info.height;
    return attempt;
}

} // namespace

std::optional<LoadAttempt> tryLoadRgbBmp(const QString& path)
{
    // Only a regular file: a named pipe is never waited on (the caller's reader says why it is refused).
    QFile file;
    if (openRegularFile(file, path) != FileOpenFailure::None || file.size() > kMaxImageFileBytes)
        return std::nullopt;
    const qint64 fileSize = file.size();
    const QByteArray head = file.read(std::min(fileSize, kHeadBytes));
    const std::optional<BmpLayout> layout = readBmpLayout(head, fileSize);
    if (!layout || layout->compression != 0 || layout->info.bitsPerPixel != 24)
        return std::nullopt;
    const HeaderInfo& info = layout->info;
    if (exceedsDecodeLimit(info.width, info.height))
        return refused(LoadFailure::TooLarge, info);

    const int width = int(info.width);
    const int height = int(info.height);
    QImage image = allocateLargeImage(width, height, QImage::Format_RGB32);
    if (image.isNull() || !file.seek(layout->pixelOffset))
        return refused(LoadFailure::Damaged, info);
    const qint64 rowBytes = layout->rowBytes;
    const int rowsPerBand = int(std::max<qint64>(1, kBandBytes / rowBytes));
    QByteArray band(qsizetype(rowsPerBand * rowBytes), Qt::Uninitialized);
    for (int stored = 0; stored < height; stored += rowsPerBand) {
        const int rows = std::min(rowsPerBand, height - stored);
        const qint64 bytes = rows * rowBytes;
        // The header promised these rows; a file that shrank meanwhile is damaged.
        if (file.read(band.data(), bytes) != bytes)
            return refused(LoadFailure::Damaged, info);
        for (int r = 0; r < rows; ++r) {
            const int row = layout->topDown ? stored + r : height - 1 - (stored + r);
            convertRow(reinterpret_cast<const uchar*>(band.constData() + r * rowBytes),
                       reinterpret_cast<QRgb*>(image.scanLine(row)), width);
        }
    }
    // As Qt's decoder does: the file's pixels per metre on the image (QImage keeps its own for 0).
    image.setDotsPerMeterX(layout->pixelsPerMetreX);
    image.setDotsPerMeterY(layout->pixelsPerMetreY);

    LoadedImage loaded;
    loaded.image = std::move(image);
    loaded.fileSize = QSize(width, height);
    loaded.dpi = info.dpi.completed();
    loaded.bitsPerPixel = 24;
    loaded.format = qtFormatName(ImageFormat::Bmp);
    LoadAttempt attempt;
    attempt.declaredWidth = info.width;
    attempt.declaredHeight = info.height;
    attempt.loaded = std::move(loaded);
    return attempt;
}

} // namespace tw::image
