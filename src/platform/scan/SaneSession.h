// Owners of the scanner interface's session and of one open device, so both are always closed.
#pragma once

#include "platform/scan/ScanResult.h"

#include <QString>
#include <QStringList>

#include <sane/sane.h>

#include <chrono>
#include <optional>

namespace tw::scan {

// SANE's status as this program's scan status. `atOpen` turns "invalid argument" into a missing
// device, which is how the interface answers a name it does not know.
ScanStatus statusFromSane(SANE_Status status, bool atOpen = false);

// sane_init … sane_exit. The interface keeps process-wide state, so only one session lives at a
// time: a second one waits for the first to end, at most `wait`.
class SaneSession {
public:
    static constexpr std::chrono::milliseconds kWaitForever{-1};

    explicit SaneSession(std::chrono::milliseconds wait = kWaitForever);
    ~SaneSession();
    SaneSession(const SaneSession&) = delete;
    SaneSession& operator=(const SaneSession&) = delete;

    // Good when the session started; DEVICE_BUSY when another session outlasted the wait.
    SANE_Status status() const { return m_status; }
    bool ok() const { return m_status == SANE_STATUS_GOOD; }

    // The attached devices' names in the interface's order, network devices included.
    QStringList deviceNames(SANE_Status* status = nullptr) const;

private:
    bool m_locked = false;
    bool m_initialised = false;
    SANE_Status m_status = SANE_STATUS_GOOD;
};

// An open device: sane_open … sane_cancel, sane_close.
//
// Backends built on SANE's thread helper stop their reader thread with an asynchronous
// pthread_cancel. Stopped in its first moments, while it allocates its buffers, the thread can
// leave the C library's allocator locked and hang the program (seen with the test backend of
// libsane 1.2.1). A scan that is stopped early (failed or cancelled) is therefore cancelled no
// sooner than kReaderSettle after its start.
class SaneDevice {
public:
    static constexpr std::chrono::milliseconds kReaderSettle{100};

    SaneDevice() = default;
    ~SaneDevice();
    SaneDevice(const SaneDevice&) = delete;
    SaneDevice& operator=(const SaneDevice&) = delete;

    SANE_Status open(const QString& name);
    // sane_start, remembering when a frame began.
    SANE_Status start();
    // The page's last frame has ended: nothing is left running to be stopped.
    void pageEnded() { m_runningSince.reset(); }
    void close();
    SANE_Handle handle() const { return m_handle; }

private:
    SANE_Handle m_handle = nullptr;
    std::optional<std::chrono::steady_clock::time_point> m_runningSince;
};

} // namespace tw::scan
