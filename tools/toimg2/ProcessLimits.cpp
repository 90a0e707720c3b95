#include "ProcessLimits.h"

#include "platform/image/ImageFile.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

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

void lowerLimit(int resource, rlim_t value)
{
    struct rlimit limit {};
    if (::getrlimit(resource, &limit) != 0)
        return;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < value)
        value = limit.rlim_max;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < value)
        return;
    limit.rlim_cur = value;
    limit.rlim_max = value;
    ::setrlimit(resource, &limit);
}

#endif

} // namespace

void applyProcessLimits()
{
#ifdef Q_OS_UNIX
    lowerLimit(RLIMIT_AS, kAddressSpaceBytes);
    lowerLimit(RLIMIT_CPU, kCpuSeconds);
    lowerLimit(RLIMIT_FSIZE, kFileBytes);
    lowerLimit(RLIMIT_CORE, 0);
#endif
}

} // namespace tw::toimg2
