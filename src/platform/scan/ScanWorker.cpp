#include "platform/scan/ScanWorker.h"

#include "platform/scan/Scanner.h"

#include <QThread>

namespace tw::scan {

ScanWorker::ScanWorker(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<tw::scan::ScanResult>();
}

ScanWorker::~ScanWorker()
{
    if (!m_thread)
        return;
    blockSignals(true);
    cancelAndWait();
}

bool ScanWorker::isRunning() const { return m_thread != nullptr; }

bool ScanWorker::start(const ScanRequest& request)
{
    if (m_thread)
        return false;
    m_control = std::make_unique<ScanControl>([this](qint64 done, qint64 total) {
        emit progress(done, total); // queued to the window thread
    });
    m_thread = QThread::create([this, request, control = m_control.get()] {
        m_pending = scanPage(request, control);
    });
    m_thread->setObjectName(QStringLiteral("scan"));
    connect(m_thread, &QThread::finished, this, &ScanWorker::collect, Qt::QueuedConnection);
    m_thread->start();
    return true;
}

void ScanWorker::cancel()
{
    // m_control lives as long as the scan's thread; it is replaced only by start() on this thread.
    if (ScanControl* control = m_control.get())
        control->cancel();
}

void ScanWorker::cancelAndWait()
{
    if (!m_thread)
        return;
    cancel();
    m_thread->wait();
    collect();
}

void ScanWorker::collect()
{
    if (!m_thread || !m_thread->isFinished())
        return; // already collected by cancelAndWait, or a stale notice
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_result = std::move(m_pending);
    m_pending = ScanResult();
    emit finished(m_result);
}

} // namespace tw::scan
