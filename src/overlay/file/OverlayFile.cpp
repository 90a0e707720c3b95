#include "overlay/file/OverlayFile.h"

#include "platform/image/RegularFile.h"

#include <QFile>

#include <algorithm>

namespace tw::overlay::file {

namespace {

// Files up to this size are read whole; larger ones, which only the binary format with its
// pictures reaches, are read piece by piece so the pictures are not held twice in memory.
constexpr qint64 kWholeReadLimit = qint64(4) << 20; // 4 MiB
// The first field of an older text file is its short format name, found well within this.
constexpr qint64 kFormatPeekSize = qint64(64) << 10;

} // namespace

ReadResult readOverlayFile(const QString& path)
{
    QFile file;
    const image::FileOpenFailure failure = image::openRegularFile(file, path);
    if (failure != image::FileOpenFailure::None) {
        ReadResult refused;
        refused.notAFile = failure == image::FileOpenFailure::NotRegular;
        return refused;
    }
    const qint64 size = file.size();
    if (size <= kWholeReadLimit || olderFormatOf(file.peek(kFormatPeekSize))) {
        // Never more than the file said it holds (a file of /proc says nothing: then 4 MiB).
        const std::optional<QByteArray> bytes = image::readAtMost(file, std::max(size, kWholeReadLimit));
        if (!bytes)
            return {};
        return readOverlayBytes(*bytes, path);
    }
    return readBinaryOverlay(file, size);
}

ReadResult readOverlayBytes(QByteArrayView bytes, const QString& path)
{
    if (olderFormatOf(bytes))
        return readOlderOverlay(bytes, path);
    return readBinaryOverlay(bytes);
}

} // namespace tw::overlay::file
