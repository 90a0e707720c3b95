#include "Thumbnail.h"

#include "overlay/file/OverlayFile.h"
#include "platform/ProcessLimit.h"
#include "print/PaperGeometry.h"
#include "print/job/PageThumbnail.h"

#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <new>

#ifdef Q_OS_LINUX
#include <malloc.h>
#endif


namespace tw::twlexport {

namespace {

#ifdef Q_OS_UNIX

// A file manager waits for its thumbnailers; a page that takes longer than this is not drawn.
constexpr rlim_t kCpuSeconds = 20;
// A thumbnail is a small PNG.
constexpr rlim_t kOutputBytes = rlim_t(64) << 20;
#endif

int fail(QTextStream& err, const QString& message)
{
    err << "twlexport: " << message << Qt::endl;
    return 1;
}

// The binary layouts begin with the text count (+ 10000 in the current one), which no file holds
// negative; the program reads such a file as an empty overlay, but many files that are no overlay
// begin that way (any UTF-8 Japanese text does), and a picture of an empty page would pass them off
// as overlay files.
bool startsWithNegativeCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray first = file.read(2);
    return first.size() == 2 && (quint8(first.at(1)) & 0x80) != 0;
}

int makeThumbnail(const print::ThumbnailRequest& request, QTextStream& err)
{
    const QFileInfo info(request.overlayPath);
    if (!info.isFile())
        return fail(err, QStringLiteral("cannot read the overlay file %1.").arg(request.overlayPath));
    if (info.size() > kMaxThumbnailInputBytes)
        return fail(err, QStringLiteral("%1 is too large for a thumbnail.").arg(request.overlayPath));

    if (startsWithNegativeCount(request.overlayPath))
        return fail(err, QStringLiteral("%1 is not an overlay file.").arg(request.overlayPath));
    const overlay::file::ReadResult read = overlay::file::readOverlayFile(request.overlayPath);
    if (!read.opened)
        return fail(err, QStringLiteral("cannot read the overlay file %1.").arg(request.overlayPath));
    // A picture of half a file would pass for the file: only a whole, consistent one is drawn.
    if (!read.complete)
        return fail(err, QStringLiteral("%1 is not a whole overlay file (damaged, or too large for a thumbnail).")
                             .arg(request.overlayPath));

    print::PrintJobInput input;
    overlay::file::applyToOverlay(read.data, input.overlay);
    input.geometry = print::PaperGeometry::a4Default();
    const print::ExportResult result = print::writePageThumbnail(input, request.outputPath, request.size);
    if (!result.ok)
        return fail(err, result.message);
    return 0;
}

} // namespace

void applyThumbnailLimits()
{
#ifdef Q_OS_LINUX
    // Under an address-space limit every thread costs: glibc reserves an arena of 64 MiB for each
    // new thread that allocates, and a default stack is 8 MiB. Qt scales large pictures on its
    // thread pool and waits for every piece; a pool thread that could not be created leaves its
    // piece undone and the scaling waiting for ever. One arena, one small pool thread.
    ::mallopt(M_ARENA_MAX, 1);
#endif
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QThreadPool::globalInstance()->setStackSize(1u << 20);
#ifdef Q_OS_UNIX
    platform::lowerProcessLimit(RLIMIT_AS, rlim_t(kThumbnailAddressSpaceBytes));
    platform::lowerProcessLimit(RLIMIT_CPU, kCpuSeconds);
    platform::lowerProcessLimit(RLIMIT_FSIZE, kOutputBytes);
    platform::lowerProcessLimit(RLIMIT_CORE, 0);
#endif
}

int runThumbnail(const print::ThumbnailRequest& request, QTextStream& err)
{
    // Memory refused by the address-space limit ends the request, not the process.
    try {
        return makeThumbnail(request, err);
    } catch (const std::bad_alloc&) {
        return fail(err, QStringLiteral("not enough memory for a thumbnail of %1.").arg(request.overlayPath));
    }
}

} // namespace tw::twlexport
