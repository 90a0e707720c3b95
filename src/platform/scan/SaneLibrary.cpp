#include "platform/scan/SaneLibrary.h"

#include <QLibrary>

#include <type_traits>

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
    static const SaneCalls calls = [] {
        static QLibrary library(QStringLiteral("sane"), 1);
        SaneCalls c;
        if (!library.load())
            return c;
        const auto resolve = [](auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(library.resolve(name));
        };
        resolve(c.init, "sane_init");
        resolve(c.exit, "sane_exit");
        resolve(c.getDevices, "sane_get_devices");
        resolve(c.open, "sane_open");
        resolve(c.close, "sane_close");
        resolve(c.getOptionDescriptor, "sane_get_option_descriptor");
        resolve(c.controlOption, "sane_control_option");
        resolve(c.getParameters, "sane_get_parameters");
        resolve(c.start, "sane_start");
        resolve(c.read, "sane_read");
        resolve(c.cancel, "sane_cancel");
        resolve(c.strstatus, "sane_strstatus");
        return c;
    }();
    return complete(calls) ? &calls : nullptr;
}

const SaneCalls& sane()
{
    const SaneCalls* calls = loadSane();
    Q_ASSERT(calls);
    return *calls;
}

} // namespace tw::scan
