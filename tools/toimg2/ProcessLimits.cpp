#include "ProcessLimits.h"

#include "platform/image/ImageFile.h"
#include "platform/ProcessLimit.h"

#include <QtGlobal>

namespace tw::toimg2 {

namespace {

#ifdef Q_OS_UNIX

// The page image may take kMaxDecodedBytes; the renderer's bitmap, the copy handed over and the
// libraries (fonts, Qt, poppler) fit several times over in this.
constexpr rlim_t kAddressSpaceBytes = rlim_t(8) * rlim_t(image::kMaxDecodedBytes);
// The editor stops the converter after 30 s of waiting; this also ends one left running alone.
constexpr rlim_t kCpuSeconds = 60;
// A compressed page is smaller than its decoded pixels; this bounds what a fault could write.
constexpr rlim_t kFileBytes = rlim_t(4) * rlim_t(image::kMaxDecodedBytes);
#endif

} // namespace

void applyProcessLimits()
{
#ifdef Q_OS_UNIX
    platform::lowerProcessLimit(RLIMIT_AS, kAddressSpaceBytes);
    platform::lowerProcessLimit(RLIMIT_CPU, kCpuSeconds);
    platform::lowerProcessLimit(RLIMIT_FSIZE, kFileBytes);
    platform::lowerProcessLimit(RLIMIT_CORE, 0);
#endif
}

} // namespace tw::toimg2
