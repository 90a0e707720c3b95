/*
 * Runs one scan at a time on a worker while a modal progress window holds the caller. run() links
 * the worker's progress and end to the dialog, and the dialog's stop request back to the worker,
 * then stays in runModal() until the end handler closes the window. m_worker is set just for that
 * stretch, so it serves both as the busy flag and as the handle by which cancelAndWait() reaches
 * the scan.
 */
#include "scanning/ProgressScanRunner.h"

#include "platform/Prompts.h"
#include "scanning/ScanProgressDialog.h"

#include <QWidget>

namespace tw::scanning {

ProgressScanRunner::ProgressScanRunner(platform::Prompts& prompts, QWidget* owner)
    : m_prompts(prompts), m_owner(owner)
{
}

ProgressScanRunner::ProgressScanRunner(platform::Prompts& prompts, QWidget* owner, scan::ScanWorker::ScanFunction scan,
                                       std::chrono::milliseconds giveUpAfterCancel)
    : m_prompts(prompts), m_owner(owner), m_scan(std::move(scan)), m_giveUpAfter(giveUpAfterCancel)
{
}

ProgressScanRunner::~ProgressScanRunner()
{
    cancelAndWait();
}

void ProgressScanRunner::setScanFunction(scan::ScanWorker::ScanFunction scan, std::chrono::milliseconds giveUpAfterCancel)
{
    m_scan = std::move(scan);
    m_giveUpAfter = giveUpAfterCancel;
}

std::unique_ptr<scan::ScanWorker> ProgressScanRunner::makeWorker() const
{
    // An empty function tests false and picks the worker's default constructor; m_giveUpAfter then
    // plays no part.
    if (m_scan)
        return std::make_unique<scan::ScanWorker>(m_scan, m_giveUpAfter);
    return std::make_unique<scan::ScanWorker>();
}

scan::ScanResult ProgressScanRunner::run(const scan::ScanRequest& request)
{
    scan::ScanResult result;
    if (m_worker) {
        result.status = scan::ScanStatus::DeviceBusy; // one scan at a time
        return result;
    }
    std::unique_ptr<scan::ScanWorker> worker = makeWorker();
    ScanProgressDialog dialog(m_owner);
    bool ended = false;
    QObject::connect(worker.get(), &scan::ScanWorker::progress, &dialog, &ScanProgressDialog::showProgress);
    QObject::connect(worker.get(), &scan::ScanWorker::finished, &dialog, [&](const scan::ScanResult& r) {
        result = r;
        ended = true;
        dialog.done(QDialog::Accepted);
    });
    QObject::connect(&dialog, &ScanProgressDialog::stopAsked, worker.get(), &scan::ScanWorker::cancel);
    // m_worker is still null here, so a refused start can return without undoing anything.
    if (!worker->start(request)) {
        result.status = scan::ScanStatus::DeviceBusy;
        return result;
    }
    m_worker = worker.get();
    m_prompts.runModal(dialog);
    // The window may have closed before the end (a window that was never shown): stop the scan.
    if (!ended)
        worker->cancelAndWait();
    // Cleared before the worker is destroyed, so isRunning() and cancelAndWait() cannot meet a
    // dangling pointer.
    m_worker = nullptr;
    worker.reset(); // its copy of the page goes with it
    return result;
}

void ProgressScanRunner::cancelAndWait()
{
    if (m_worker)
        m_worker->cancelAndWait();
}

} // namespace tw::scanning
