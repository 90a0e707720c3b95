// Runs a scan on a thread of its own and reports its progress and result to the window thread.
#pragma once

#include "platform/scan/ScanRequest.h"
#include "platform/scan/ScanResult.h"

#include <QObject>

#include <memory>

class QThread;

namespace tw::scan {

class ScanControl;

// Lives on the window thread; its signals arrive there. One scan at a time.
class ScanWorker : public QObject {
    Q_OBJECT
public:
    explicit ScanWorker(QObject* parent = nullptr);
    // Cancels a running scan and waits for it to end (no finished signal then).
    ~ScanWorker() override;

    // Starts the scan; false (nothing started) while another one runs.
    bool start(const ScanRequest& request);
    bool isRunning() const;

    // From any thread: the running scan stops as soon as the device lets it and finishes with
    // ScanStatus::Cancelled. Nothing happens when no scan runs.
    void cancel();
    // Cancels and blocks until the scan's thread has ended, then emits finished() at once; for
    // closing the main window in the middle of a scan. Nothing happens when no scan runs.
    void cancelAndWait();

    // The last finished scan's result.
    const ScanResult& lastResult() const { return m_result; }

signals:
    // Bytes read so far against the page's bytes; `bytesExpected` is −1 while the page's height is
    // unknown (hand scanners), where only a moving bar makes sense.
    void progress(qint64 bytesRead, qint64 bytesExpected);
    void finished(const tw::scan::ScanResult& result);

private:
    void collect();

    std::unique_ptr<ScanControl> m_control;
    QThread* m_thread = nullptr;
    ScanResult m_result;
    ScanResult m_pending;  // written by the scan's thread, read after it ended
};

} // namespace tw::scan
