// Runs a scan on a thread of its own and reports its progress and result to the window thread.
#pragma once

#include "platform/scan/ScanRequest.h"
#include "platform/scan/ScanResult.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

class QThread;

namespace tw::scan {

class ScanControl;

// Lives on the window thread and emits every signal there. One scan at a time.
//
// A device that does not stop within kGiveUpAfterCancel of a cancel is given up: the scan
// finishes as cancelled and its thread is left to end (or not) on its own, so the window never
// waits on a hung backend. Until that thread lets SANE go, later scans report the scanner busy.
class ScanWorker : public QObject {
    Q_OBJECT
public:
    using ScanFunction = std::function<ScanResult(const ScanRequest&, ScanControl*)>;
    static constexpr std::chrono::milliseconds kGiveUpAfterCancel{15000};

    explicit ScanWorker(QObject* parent = nullptr);
    // Another scan function in place of scanPage and another patience, for tests.
    ScanWorker(ScanFunction scan, std::chrono::milliseconds giveUpAfterCancel, QObject* parent = nullptr);
    // Cancels a running scan and waits for it (no finished signal then).
    ~ScanWorker() override;

    // Starts the scan; false (nothing started) while another one runs.
    bool start(const ScanRequest& request);
    bool isRunning() const { return m_thread != nullptr; }

    // From any thread: the running scan stops as soon as the device lets it and finishes with
    // ScanStatus::Cancelled. Nothing happens when no scan runs.
    void cancel();
    // Cancels and blocks until the scan has ended (or was given up), then emits finished() before
    // returning; for closing the main window in the middle of a scan. Nothing happens when no scan
    // runs.
    void cancelAndWait();

    // The last finished scan's result.
    const ScanResult& lastResult() const { return m_result; }

signals:
    // Bytes read so far against the page's bytes; `bytesExpected` is −1 while the page's height is
    // unknown (hand scanners), where only a moving bar makes sense. Never after finished().
    void progress(qint64 bytesRead, qint64 bytesExpected);
    void finished(const tw::scan::ScanResult& result);

private:
    struct Job;
    static constexpr int kCancelRepeatMs = 250;

    void collect();
    void giveUp();
    void finish(ScanResult result);
    void stopTimers();

    ScanFunction m_scan;
    std::chrono::milliseconds m_giveUpAfter;
    std::mutex m_jobMutex;      // start() replaces the job that cancel() may be reaching from elsewhere
    std::shared_ptr<Job> m_job; // the running scan, shared with its thread
    QThread* m_thread = nullptr;
    quint64 m_generation = 0;   // which scan a progress report belongs to
    QTimer m_cancelRepeat;
    QTimer m_giveUp;
    ScanResult m_result;
};

} // namespace tw::scan
