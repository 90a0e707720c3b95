// Lowering one of the process's own resource limits, for helper programs that read untrusted files.
#pragma once

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace tw::platform {

#ifdef Q_OS_UNIX
// Sets the soft and hard limit of `resource` to `value`; a limit already lower stays as it is,
// and a hard limit below `value` is taken instead. Header-only, so that small helper programs need
// no library for it.
inline void lowerProcessLimit(int resource, rlim_t value)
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

} // namespace tw::platform
