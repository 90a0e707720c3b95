// Runs a scan off the window thread while the progress window "スキャン" shows it.
#pragma once

#include "document/ScanState.h"
#include "platform/scan/ScanWorker.h"

#include <QPointer>

#include <chrono>
#include <memory>

class QWidget;

namespace tw::platform {
class Prompts;
}

namespace tw::scanning {

// The main window's scan runner: the scan runs on a thread of its own (ScanWorker) while the modal
// progress window runs through the prompts; 中止 cancels it. The result comes back once the scan
// has ended; a cancel is ScanStatus::Cancelled. Each scan has a worker of its own, gone with its
// page once the scan is handed back.
class ProgressScanRunner : public document::ScanRunner {
public:
    ProgressScanRunner(platform::Prompts& prompts, QWidget* owner);
    // Another scan function and patience in place of the scanner's, for tests.
    ProgressScanRunner(platform::Prompts& prompts, QWidget* owner, scan::ScanWorker::ScanFunction scan,
                       std::chrono::milliseconds giveUpAfterCancel);
    ~ProgressScanRunner() override;

    scan::ScanResult run(const scan::ScanRequest& request) override;
    // The next scans run this function with this patience; for tests of the main window.
    void setScanFunction(scan::ScanWorker::ScanFunction scan, std::chrono::milliseconds giveUpAfterCancel);

    bool isRunning() const { return m_worker != nullptr; }
    // Closing the main window in the middle of a scan: the scan is cancelled and waited for (the
    // progress window then closes); nothing happens when no scan runs.
    void cancelAndWait();

private:
    std::unique_ptr<scan::ScanWorker> makeWorker() const;

    platform::Prompts& m_prompts;
    QPointer<QWidget> m_owner;
    scan::ScanWorker::ScanFunction m_scan;        // empty: the scanner's own
    std::chrono::milliseconds m_giveUpAfter{scan::ScanWorker::kGiveUpAfterCancel};
    scan::ScanWorker* m_worker = nullptr;         // the running scan's worker
};

} // namespace tw::scanning
