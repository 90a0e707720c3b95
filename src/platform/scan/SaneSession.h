// Owners of the scanner interface's session and of one open device, so both are always closed.
#pragma once

#include "platform/scan/ScanResult.h"

#include <QString>
#include <QStringList>

#include <sane/sane.h>

#include <chrono>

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
class SaneDevice {
public:
    SaneDevice() = default;
    ~SaneDevice();
    SaneDevice(const SaneDevice&) = delete;
    SaneDevice& operator=(const SaneDevice&) = delete;

    SANE_Status open(const QString& name);
    void close();
    SANE_Handle handle() const { return m_handle; }

private:
    SANE_Handle m_handle = nullptr;
};

} // namespace tw::scan
