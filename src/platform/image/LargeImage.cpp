#include "platform/image/LargeImage.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

#include <cstdlib>
#include <limits>

namespace tw::image {

namespace {

constexpr qsizetype kLargeImageBytes = qsizetype(2) << 20; // below this an ordinary image is as fast

#ifdef Q_OS_LINUX
constexpr size_t kHugePage = size_t(2) << 20;

void releasePixels(void* pixels)
{
    std::free(pixels);
}

// Memory aligned to a large page and offered for large pages (the kernel may decline them;
// the image works the same).
QImage alignedImage(int width, int height, QImage::Format format, qsizetype bytesPerLine)
{
    const size_t bytes = size_t(bytesPerLine) * size_t(height);
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* pixels = std::aligned_alloc(kHugePage, rounded);
    if (!pixels)
        return {};
    madvise(pixels, rounded, MADV_HUGEPAGE);
    QImage image(static_cast<uchar*>(pixels), width, height, bytesPerLine, format, releasePixels, pixels);
    if (image.isNull())
        std::free(pixels);
    return image;
}
#endif

} // namespace

QImage allocateLargeImage(int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0)
        return {};
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const qint64 bytesPerLine = ((qint64(width) * depth + 31) / 32) * 4; // lines 32-bit aligned
    const qint64 bytes = bytesPerLine * height;
    if (bytesPerLine > std::numeric_limits<int>::max() || bytes < kLargeImageBytes)
        return QImage(width, height, format);
#ifdef Q_OS_LINUX
    QImage image = alignedImage(width, height, format, qsizetype(bytesPerLine));
    if (!image.isNull())
        return image;
#endif
    return QImage(width, height, format);
}

} // namespace tw::image
