/*
 * Keeps SANE's process-wide start and end behind one mutex, and a single device handle within that
 * span. A SaneSession takes the mutex, loads the library and calls init, in that order; its
 * destructor undoes only the steps that succeeded. A SaneDevice has to be opened and closed while
 * a good session lives, because its calls go through the same library.
 */
#include "platform/scan/SaneSession.h"

#include "platform/scan/SaneLibrary.h"

#include <mutex>
#include <thread>

namespace tw::scan {

namespace {

std::timed_mutex& sessionMutex()
{
    static std::timed_mutex mutex;
    return mutex;
}

} // namespace

ScanStatus statusFromSane(SANE_Status status, bool atOpen)
{
    switch (status) {
    case SANE_STATUS_GOOD: return ScanStatus::Ok;
    case SANE_STATUS_CANCELLED: return ScanStatus::Cancelled;
    case SANE_STATUS_DEVICE_BUSY: return ScanStatus::DeviceBusy;
    // One SANE code has two meanings here: an invalid argument while opening gives DeviceNotFound,
    // from any other call DeviceError.
    case SANE_STATUS_INVAL: return atOpen ? ScanStatus::DeviceNotFound : ScanStatus::DeviceError;
    case SANE_STATUS_EOF: return ScanStatus::PageShort;
    case SANE_STATUS_JAMMED: return ScanStatus::Jammed;
    case SANE_STATUS_NO_DOCS: return ScanStatus::NoDocument;
    case SANE_STATUS_COVER_OPEN: return ScanStatus::CoverOpen;
    case SANE_STATUS_IO_ERROR: return ScanStatus::ConnectionLost;
    case SANE_STATUS_NO_MEM: return ScanStatus::OutOfMemory;
    case SANE_STATUS_ACCESS_DENIED: return ScanStatus::AccessDenied;
    case SANE_STATUS_UNSUPPORTED:
    default: return ScanStatus::DeviceError;
    }
}

SaneSession::SaneSession(std::chrono::milliseconds wait)
{
    // A negative wait such as kWaitForever (−1 ms) blocks without limit, while zero tries the
    // mutex without waiting.
    if (wait < std::chrono::milliseconds::zero()) {
        sessionMutex().lock();
        m_locked = true;
    } else {
        m_locked = sessionMutex().try_lock_for(wait);
    }
    if (!m_locked) {
        m_status = SANE_STATUS_DEVICE_BUSY;
        return;
    }
    const SaneCalls* calls = loadSane();
    // The mutex stays held on this path and is released by the destructor; exit is skipped since
    // init never ran.
    if (!calls) {
        m_status = SANE_STATUS_UNSUPPORTED;
        return;
    }
    SANE_Int version = 0;
    m_status = calls->init(&version, nullptr);
    m_initialised = m_status == SANE_STATUS_GOOD;
}

SaneSession::~SaneSession()
{
    // Exit comes before the unlock, so a waiting session cannot call init while this one is still
    // shutting down.
    if (m_initialised)
        sane().exit();
    if (m_locked)
        sessionMutex().unlock();
}

QStringList SaneSession::deviceNames(SANE_Status* status) const
{
    QStringList names;
    const SANE_Device** list = nullptr;
    const SANE_Status s = ok() ? sane().getDevices(&list, SANE_FALSE) : m_status;
    if (status)
        *status = s;
    if (s != SANE_STATUS_GOOD || !list)
        return names;
    // The array ends with a null pointer. Each name is copied into a QString, as the list itself
    // belongs to SANE.
    for (int i = 0; list[i]; ++i)
        if (list[i]->name && *list[i]->name)
            names << QString::fromUtf8(list[i]->name);
    return names;
}

SaneDevice::~SaneDevice() { close(); }

SANE_Status SaneDevice::open(const QString& name)
{
    // Opening again first closes the former device, so a failed open leaves the handle null.
    close();
    const QByteArray bytes = name.toUtf8();
    SANE_Handle handle = nullptr;
    const SANE_Status s = sane().open(bytes.constData(), &handle);
    if (s == SANE_STATUS_GOOD)
        m_handle = handle;
    return s;
}

SANE_Status SaneDevice::start()
{
    const SANE_Status s = sane().start(m_handle);
    // Set even when the start failed, so close() then keeps the settling time too.
    m_runningSince = std::chrono::steady_clock::now();
    return s;
}

void SaneDevice::close()
{
    if (!m_handle)
        return;
    if (m_runningSince) {
        // With a start 30 ms ago, 70 ms are left to sleep; with one 150 ms ago the rest is
        // negative and nothing is waited for.
        const auto left = kReaderSettle - (std::chrono::steady_clock::now() - *m_runningSince);
        if (left > left.zero())
            std::this_thread::sleep_for(left);
        m_runningSince.reset();
    }
    // A device is left ready for the next scan only after a cancel, even when the page ended.
    sane().cancel(m_handle);
    sane().close(m_handle);
    m_handle = nullptr;
}

} // namespace tw::scan
