/*
 * Loads libsane at run time into one static table of function pointers, which loadSane() hands out
 * only when none of them is null and sane() fetches for code that runs after a successful load.
 */
#include "platform/scan/SaneLibrary.h"

#include "platform/LibraryCalls.h"
#include "platform/scan/ThreadUnwinder.h"

namespace tw::scan {

namespace {

bool complete(const SaneCalls& c)
{
    return c.init && c.exit && c.getDevices && c.open && c.close && c.getOptionDescriptor && c.controlOption
        && c.getParameters && c.start && c.read && c.cancel && c.strstatus;
}

} // namespace

const SaneCalls* loadSane()
{
    // Runs once, with concurrent first callers waiting for it, so a failed load is remembered and
    // not tried again.
    static const SaneCalls calls = [] {
        loadThreadUnwinder();
        static QLibrary library(QStringLiteral("sane"), 1);
        SaneCalls c;
        if (!library.load())
            return c;
        platform::resolveCall(library, c.init, "sane_init");
        platform::resolveCall(library, c.exit, "sane_exit");
        platform::resolveCall(library, c.getDevices, "sane_get_devices");
        platform::resolveCall(library, c.open, "sane_open");
        platform::resolveCall(library, c.close, "sane_close");
        platform::resolveCall(library, c.getOptionDescriptor, "sane_get_option_descriptor");
        platform::resolveCall(library, c.controlOption, "sane_control_option");
        platform::resolveCall(library, c.getParameters, "sane_get_parameters");
        platform::resolveCall(library, c.start, "sane_start");
        platform::resolveCall(library, c.read, "sane_read");
        platform::resolveCall(library, c.cancel, "sane_cancel");
        platform::resolveCall(library, c.strstatus, "sane_strstatus");
        return c;
    }();
    return complete(calls) ? &calls : nullptr;
}

const SaneCalls& sane()
{
    const SaneCalls* calls = loadSane();
    // Release builds drop this check, so a caller must have seen loadSane() succeed before: the
    // next line dereferences the pointer.
    Q_ASSERT(calls);
    return *calls;
}

} // namespace tw::scan
