// SANE's calls, taken from libsane when the first scanner session starts instead of linked.
#pragma once

#include <sane/sane.h>

namespace tw::scan {

// The editor starts without libsane and the libraries it brings (USB, XML); the first session
// loads it (SaneSession), and it stays loaded.
struct SaneCalls {
    decltype(&sane_init) init = nullptr;
    decltype(&sane_exit) exit = nullptr;
    decltype(&sane_get_devices) getDevices = nullptr;
    decltype(&sane_open) open = nullptr;
    decltype(&sane_close) close = nullptr;
    decltype(&sane_get_option_descriptor) getOptionDescriptor = nullptr;
    decltype(&sane_control_option) controlOption = nullptr;
    decltype(&sane_get_parameters) getParameters = nullptr;
    decltype(&sane_start) start = nullptr;
    decltype(&sane_read) read = nullptr;
    decltype(&sane_cancel) cancel = nullptr;
    decltype(&sane_strstatus) strstatus = nullptr;
};

// The calls, loading libsane the first time; null when it cannot be loaded (then no scanner can
// be used: a session reports SANE_STATUS_UNSUPPORTED).
const SaneCalls* loadSane();

// The calls for code that runs inside a started session, where the library is loaded.
const SaneCalls& sane();

} // namespace tw::scan
