// One page from a scanner through SANE, with a way for another thread to stop it and follow it.
#pragma once

#include "platform/scan/ScanRequest.h"
#include "platform/scan/ScanResult.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

namespace tw::scan {

// Shared between a running scan and whoever watches it.
//
// A cancel is carried out by the scanning thread itself, between two reads: many backends are not
// safe against a cancel from another thread while they read (SANE's test backend then joins its
// reader thread twice). Only a device that has not answered a read for kStallBeforeAsyncCancel is
// cancelled from the cancelling thread, as the scanner interface allows; so whoever waits for a
// cancelled scan calls cancel() again now and then (ScanWorker does).
class ScanControl {
public:
    // Bytes read so far against the page's raw bytes; `bytesExpected` is −1 while the page's height
    // is unknown. Called on the scanning thread, at most every few tens of milliseconds.
    using ProgressHandler = std::function<void(qint64 bytesRead, qint64 bytesExpected)>;
    static constexpr std::chrono::milliseconds kStallBeforeAsyncCancel{1000};

    ScanControl() = default;
    explicit ScanControl(ProgressHandler onProgress) : m_onProgress(std::move(onProgress)) {}
    ScanControl(const ScanControl&) = delete;
    ScanControl& operator=(const ScanControl&) = delete;

    // From any thread, at any time: the scan stops at its next read and ends with
    // ScanStatus::Cancelled; a scan not yet begun ends before it opens the device.
    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }

private:
    friend class ScanRun;
    void attach(void* handle);
    void detach();
    void enterDeviceCall();
    void leaveDeviceCall();
    void report(qint64 bytesRead, qint64 bytesExpected);

    std::mutex m_mutex;        // guards the fields below against a cancel while the device closes
    void* m_handle = nullptr;  // the open device, while a scan has one
    bool m_inDeviceCall = false;
    std::chrono::steady_clock::time_point m_callStart;
    bool m_asyncCancelSent = false;
    std::atomic<bool> m_cancelled{false};
    ProgressHandler m_onProgress;
};

// Scans one page on the calling thread; it blocks until the page is read, so run it off the
// window thread. The device named in the request (or the first one) is opened, set up, read and
// always closed again; SANE is started and ended around it. While another scan holds SANE for
// more than ten seconds, the result is ScanStatus::DeviceBusy.
ScanResult scanPage(const ScanRequest& request, ScanControl* control = nullptr);

} // namespace tw::scan
