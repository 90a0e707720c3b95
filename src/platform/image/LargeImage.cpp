#include "platform/image/LargeImage.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

#include <limits>

namespace tw::image {

namespace {

constexpr qsizetype kLargeImageBytes = qsizetype(2) << 20; // below this an ordinary image is as fast

#ifdef Q_OS_LINUX
constexpr size_t kHugePage = size_t(2) << 20;

struct Mapping {
    void* start = nullptr;
    size_t length = 0;
};

void releaseMapping(void* info)
{
    auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->start, mapping->length);
    delete mapping;
}

// Memory aligned to a large page, so that the whole picture can be backed by large pages.
QImage mappedImage(int width, int height, QImage::Format format, qsizetype bytesPerLine)
{
    const size_t bytes = size_t(bytesPerLine) * size_t(height);
    const size_t length = bytes + kHugePage;
    void* start = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        return {};
    const auto address = reinterpret_cast<quintptr>(start);
    auto* aligned = reinterpret_cast<uchar*>((address + kHugePage - 1) & ~quintptr(kHugePage - 1));
    madvise(aligned, bytes, MADV_HUGEPAGE); // only a wish: without large pages it still works
    auto* mapping = new Mapping{start, length};
    QImage image(aligned, width, height, bytesPerLine, format, releaseMapping, mapping);
    if (image.isNull())
        releaseMapping(mapping);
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
    QImage image = mappedImage(width, height, format, qsizetype(bytesPerLine));
    if (!image.isNull())
        return image;
#endif
    return QImage(width, height, format);
}

} // namespace tw::image
