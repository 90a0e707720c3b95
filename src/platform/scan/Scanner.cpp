/*
 * Scans one page through SANE on the calling thread while other threads may stop it. scanPage runs
 * a ScanRun, which opens a session, chooses and opens a device, applies the request and feeds
 * frames to a PageAssembler until the device marks the last one; the page is then converted to the
 * requested mode. ScanControl links the run to other threads: start and read calls are bracketed
 * by enterDeviceCall and leaveDeviceCall, and the cancel flag is checked between steps. Cleanup
 * relies on reverse destruction: the control forgets the handle, the device closes, and the
 * session ends last.
 */
#include "platform/scan/Scanner.h"

#include "platform/image/Resolution.h"
#include "platform/scan/PageAssembler.h"
#include "platform/scan/SaneLibrary.h"
#include "platform/scan/SaneOptions.h"
#include "platform/scan/SaneSession.h"

#include <QElapsedTimer>

#include <vector>

namespace tw::scan {

void ScanControl::cancel()
{
    // The flag is set before the lock is taken, so the scanning thread can see the request even if
    // no direct cancel follows.
    m_cancelled.store(true);
    std::lock_guard lock(m_mutex);
    // A direct cancel needs an open handle, a call under way for at least 1000 ms and none sent
    // before. A call begun 400 ms ago is left alone; a repeated cancel() may later find it past
    // the limit.
    if (m_handle && m_inDeviceCall && !m_asyncCancelSent
        && std::chrono::steady_clock::now() - m_callStart >= kStallBeforeAsyncCancel) {
        m_asyncCancelSent = true;
        sane().cancel(static_cast<SANE_Handle>(m_handle)); // the read that does not come back ends
    }
}

void ScanControl::attach(void* handle)
{
    std::lock_guard lock(m_mutex);
    m_handle = handle;
}

void ScanControl::detach()
{
    // This waits for a cancel() that is just using the handle, so the device is not closed in the
    // middle of that call.
    std::lock_guard lock(m_mutex);
    m_handle = nullptr;
    m_inDeviceCall = false;
}

void ScanControl::enterDeviceCall()
{
    std::lock_guard lock(m_mutex);
    m_inDeviceCall = true;
    // The time starts anew with each call, so a long scan made of short reads never counts as
    // stalled.
    m_callStart = std::chrono::steady_clock::now();
}

void ScanControl::leaveDeviceCall()
{
    std::lock_guard lock(m_mutex);
    m_inDeviceCall = false;
}

void ScanControl::report(qint64 bytesRead, qint64 bytesExpected)
{
    // Runs without m_mutex held, so a handler may itself call cancel() without a deadlock.
    if (m_onProgress)
        m_onProgress(bytesRead, bytesExpected);
}

namespace {

constexpr int kReadBufferBytes = 256 * 1024;
constexpr qint64 kProgressIntervalMs = 40;
// How long a scan waits for SANE while another scan (or one given up) holds it.
constexpr std::chrono::milliseconds kSessionWait{10000};

FrameKind frameKind(SANE_Frame format, bool& known)
{
    known = true;
    switch (format) {
    case SANE_FRAME_GRAY: return FrameKind::Grey;
    case SANE_FRAME_RGB: return FrameKind::Rgb;
    case SANE_FRAME_RED: return FrameKind::Red;
    case SANE_FRAME_GREEN: return FrameKind::Green;
    case SANE_FRAME_BLUE: return FrameKind::Blue;
    }
    // The Grey returned here only fills the place; the caller has to check `known` before using
    // the layout.
    known = false;
    return FrameKind::Grey;
}

QString saneText(const char* call, SANE_Status s)
{
    // The library may be the very thing that failed to load, so its own wording cannot be relied
    // on here.
    const SaneCalls* calls = loadSane();
    const QString text = calls ? QString::fromLocal8Bit(calls->strstatus(s)) : QStringLiteral("libsane cannot be loaded");
    return QStringLiteral("%1: %2").arg(QLatin1String(call), text);
}

} // namespace

// One scan from start to end; the control (if any) may be touched from other threads.
class ScanRun {
public:
    ScanRun(const ScanRequest& request, ScanControl* control) : m_request(request), m_control(control) {}

    ScanResult run()
    {
        ScanResult result;
        result.status = scan(result);
        // A cancel outranks every other outcome: even a page read to its end is then reported as
        // cancelled, and its image is dropped below.
        if (cancelled())
            result.status = ScanStatus::Cancelled; // whatever the device made of the cancel
        if (result.status != ScanStatus::Ok)
            result.image = QImage();
        return result;
    }

private:
    bool cancelled() const { return m_control && m_control->isCancelled(); }

    // A call that may wait on the device, marked so that a cancel can tell a stalled device.
    template <typename Call>
    SANE_Status deviceCall(Call call)
    {
        // The control's mutex is held only within the two marks, not during the call, so cancel()
        // can get in while the device stalls.
        if (m_control)
            m_control->enterDeviceCall();
        const SANE_Status s = call();
        if (m_control)
            m_control->leaveDeviceCall();
        return s;
    }

    ScanStatus fail(ScanResult& r, ScanStatus status, const char* call, SANE_Status s)
    {
        r.detail = saneText(call, s);
        return status;
    }

    // The name to open, or why there is none.
    ScanStatus resolveDevice(const SaneSession& session, ScanResult& r)
    {
        const QString& name = m_request.deviceName;
        // With checkListed off, "test:0" is opened directly, but "test" and an empty name still go
        // through the list.
        const bool lookUp = m_request.checkListed || name.isEmpty() || !name.contains(QLatin1Char(':'));
        if (!lookUp) {
            r.deviceName = name;
            return ScanStatus::Ok;
        }
        SANE_Status s = SANE_STATUS_GOOD;
        const QStringList names = session.deviceNames(&s);
        if (s != SANE_STATUS_GOOD)
            return fail(r, statusFromSane(s), "sane_get_devices", s);
        if (names.isEmpty())
            return ScanStatus::NoDevice;
        if (name.isEmpty()) {
            r.deviceName = names.first();
            return ScanStatus::Ok;
        }
        if (!names.contains(name)) // a source gone away is never replaced by another one
            return ScanStatus::DeviceNotFound;
        r.deviceName = name;
        return ScanStatus::Ok;
    }

    ScanStatus scan(ScanResult& r)
    {
        if (cancelled())
            return ScanStatus::Cancelled;
        SaneSession session(kSessionWait);
        if (!session.ok())
            return fail(r, statusFromSane(session.status()), "sane_init", session.status());
        if (const ScanStatus s = resolveDevice(session, r); s != ScanStatus::Ok)
            return s;
        // The device search may have taken seconds, so a cancel made meanwhile is honoured before
        // anything is opened.
        if (cancelled())
            return ScanStatus::Cancelled;

        SaneDevice device;
        if (const SANE_Status s = device.open(r.deviceName); s != SANE_STATUS_GOOD)
            return fail(r, statusFromSane(s, true), "sane_open", s);
        // Declared after the device and so destroyed before it: on every way out the control lets
        // go of the handle before it is closed.
        struct Attachment {
            ScanControl* control;
            Attachment(ScanControl* c, SANE_Handle h) : control(c) { if (control) control->attach(h); }
            ~Attachment() { if (control) control->detach(); }
        } attachment(m_control, device.handle());

        DeviceOptions options(device.handle());
        if (const SANE_Status s = applyRequest(options, m_request); s != SANE_STATUS_GOOD)
            return fail(r, statusFromSane(s), "sane_control_option", s);
        std::tie(r.dpiX, r.dpiY) = deviceResolution(options);

        QImage page;
        if (const ScanStatus s = readPage(device, r, page); s != ScanStatus::Ok)
            return s;
        r.image = pageInMode(page, m_request.mode, m_request.threshold);
        // Drops this reference to the raw page, so its memory is not kept beyond the conversion
        // unless the result shares it.
        page = QImage();
        if (r.image.isNull())
            return ScanStatus::OutOfMemory;
        if (r.dpiX > 0)
            r.image.setDotsPerMeterX(image::pixelsPerMetreFromDpi(r.dpiX));
        if (r.dpiY > 0)
            r.image.setDotsPerMeterY(image::pixelsPerMetreFromDpi(r.dpiY));
        return ScanStatus::Ok;
    }

    // Every frame of one page, until the device says the last one is done.
    ScanStatus readPage(SaneDevice& device, ScanResult& r, QImage& page)
    {
        SANE_Handle h = device.handle();
        PageAssembler assembler(m_request.memoryLimit);
        std::vector<uchar> buffer(kReadBufferBytes);
        m_clock.start();
        // One start per frame: a device that sends red, green and blue separately goes round three
        // times, all into the same assembler.
        for (;;) {
            if (cancelled())
                return ScanStatus::Cancelled;
            SANE_Status s = deviceCall([&] { return device.start(); });
            // End of data at the start means there was no page to begin, so it becomes NoDocument
            // rather than the PageShort that statusFromSane would give.
            if (s != SANE_STATUS_GOOD)
                return fail(r, s == SANE_STATUS_EOF ? ScanStatus::NoDocument : statusFromSane(s), "sane_start", s);
            // Asked for after the start, since before it SANE's parameters are only an estimate.
            SANE_Parameters p{};
            s = sane().getParameters(h, &p);
            if (s != SANE_STATUS_GOOD)
                return fail(r, statusFromSane(s), "sane_get_parameters", s);
            bool known = false;
            const FrameLayout layout{frameKind(p.format, known), p.depth, p.bytes_per_line, p.pixels_per_line, p.lines};
            if (!known)
                return ScanStatus::UnsupportedData;
            if (const ScanStatus st = assembler.beginFrame(layout); st != ScanStatus::Ok)
                return st;
            if (const ScanStatus st = readFrame(h, assembler, buffer, r); st != ScanStatus::Ok)
                return st;
            if (p.last_frame)
                break;
        }
        if (!assembler.complete())
            return ScanStatus::PageShort; // the last frame came before every channel had
        // Reached only for a complete page. Earlier returns keep the start time, so the device's
        // close() still waits out kReaderSettle.
        device.pageEnded();
        page = assembler.takeImage();
        return page.isNull() ? ScanStatus::OutOfMemory : ScanStatus::Ok;
    }

    ScanStatus readFrame(SANE_Handle h, PageAssembler& assembler, std::vector<uchar>& buffer, ScanResult& r)
    {
        for (;;) {
            SANE_Int got = 0;
            const SANE_Status s = deviceCall([&] { return sane().read(h, buffer.data(), SANE_Int(buffer.size()), &got); });
            // Checked before the status, because a cancelled read may come back as an error or as
            // an end of data; bytes just read are dropped.
            if (cancelled())
                return ScanStatus::Cancelled;
            // End of data is the normal end of a frame. The forced report keeps the last progress
            // from being lost to the interval limit.
            if (s == SANE_STATUS_EOF) {
                report(assembler, true);
                return assembler.endFrame();
            }
            if (s != SANE_STATUS_GOOD)
                return fail(r, statusFromSane(s), "sane_read", s);
            // A good read may bring no bytes; the loop then simply reads again.
            if (got > 0) {
                if (const ScanStatus st = assembler.addData(buffer.data(), got); st != ScanStatus::Ok)
                    return st;
                report(assembler, false);
            }
        }
    }

    void report(const PageAssembler& a, bool force)
    {
        // After a report at 100 ms the next unforced one passes from 140 ms on. Since m_lastReport
        // starts at −40, the first is not held back.
        if (!m_control || (!force && m_clock.elapsed() < m_lastReport + kProgressIntervalMs))
            return;
        m_lastReport = m_clock.elapsed();
        const qint64 expected = a.bytesExpected();
        // Progress never exceeds the expected size: 1024 bytes received of 1000 are reported as
        // 1000. With −1 expected, the plain count is passed on.
        m_control->report(expected >= 0 ? std::min(a.bytesReceived(), expected) : a.bytesReceived(), expected);
    }

    // Held by reference, so the request must outlive the run; scanPage ensures this by finishing
    // the run within its own call.
    const ScanRequest& m_request;
    ScanControl* m_control;
    QElapsedTimer m_clock;
    qint64 m_lastReport = -kProgressIntervalMs;
};

ScanResult scanPage(const ScanRequest& request, ScanControl* control)
{
    return ScanRun(request, control).run();
}

} // namespace tw::scan
