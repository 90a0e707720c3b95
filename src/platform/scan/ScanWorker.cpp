#include "platform/scan/ScanWorker.h"

#include "platform/scan/Scanner.h"

#include <QDeadlineTimer>
#include <QThread>

namespace tw::scan {

// What the scan's thread and the worker share. The thread holds it for as long as it runs, so a
// scan given up can still end safely after the worker is gone.
struct ScanWorker::Job {
    explicit Job(ScanWorker* worker, quint64 number) : owner(worker), generation(number) {}

    std::mutex mutex;          // guards owner
    ScanWorker* owner;         // null once the worker gave the scan up
    const quint64 generation;
    ScanControl control{[this](qint64 done, qint64 total) { relayProgress(done, total); }};
    ScanResult result;         // written by the thread just before it ends

    void relayProgress(qint64 done, qint64 total)
    {
        std::lock_guard lock(mutex);
        if (!owner)
            return;
        ScanWorker* worker = owner;
        const quint64 number = generation;
        QMetaObject::invokeMethod(worker, [worker, number, done, total] {
            if (worker->m_thread && worker->m_generation == number)
                emit worker->progress(done, total);
        }, Qt::QueuedConnection);
    }
};

ScanWorker::ScanWorker(QObject* parent) : ScanWorker(scanPage, kGiveUpAfterCancel, parent) {}

ScanWorker::ScanWorker(ScanFunction scan, std::chrono::milliseconds giveUpAfterCancel, QObject* parent)
    : QObject(parent), m_scan(std::move(scan)), m_giveUpAfter(giveUpAfterCancel)
{
    qRegisterMetaType<tw::scan::ScanResult>();
    // While a cancel is pending, it is repeated: a device stalled in a read is then cancelled from
    // this thread (see ScanControl).
    m_cancelRepeat.setInterval(kCancelRepeatMs);
    connect(&m_cancelRepeat, &QTimer::timeout, this, [this] {
        if (m_thread && m_job)
            m_job->control.cancel();
    });
    m_giveUp.setSingleShot(true);
    connect(&m_giveUp, &QTimer::timeout, this, &ScanWorker::giveUp);
}

ScanWorker::~ScanWorker()
{
    if (!m_thread)
        return;
    blockSignals(true);
    cancelAndWait();
}

bool ScanWorker::start(const ScanRequest& request)
{
    if (m_thread)
        return false;
    auto job = std::make_shared<Job>(this, ++m_generation);
    {
        std::lock_guard lock(m_jobMutex);
        m_job = job;
    }
    m_thread = QThread::create([job, scan = m_scan, request] { job->result = scan(request, &job->control); });
    m_thread->setObjectName(QStringLiteral("scan"));
    connect(m_thread, &QThread::finished, this, &ScanWorker::collect, Qt::QueuedConnection);
    m_thread->start();
    return true;
}

void ScanWorker::cancel()
{
    std::shared_ptr<Job> job;
    {
        std::lock_guard lock(m_jobMutex);
        job = m_job;
    }
    if (!job)
        return;
    job->control.cancel();
    // The repeats and the patience run on this object's thread: at once, or queued from elsewhere.
    QMetaObject::invokeMethod(this, [this, number = job->generation] {
        if (!m_thread || m_generation != number || m_cancelRepeat.isActive())
            return;
        m_cancelRepeat.start();
        m_giveUp.start(m_giveUpAfter);
    }, Qt::AutoConnection);
}

void ScanWorker::cancelAndWait()
{
    if (!m_thread)
        return;
    cancel();
    const QDeadlineTimer deadline(m_giveUpAfter);
    while (!m_thread->wait(kCancelRepeatMs)) {
        if (deadline.hasExpired()) {
            giveUp();
            return;
        }
        m_job->control.cancel();
    }
    collect();
}

void ScanWorker::collect()
{
    if (!m_thread || !m_thread->isFinished())
        return; // collected already by cancelAndWait, or a notice from a scan given up
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    std::shared_ptr<Job> job;
    {
        std::lock_guard lock(m_jobMutex);
        job = std::exchange(m_job, nullptr);
    }
    finish(std::move(job->result));
}

void ScanWorker::giveUp()
{
    if (!m_thread)
        return;
    std::shared_ptr<Job> job;
    {
        std::lock_guard lock(m_jobMutex);
        job = std::exchange(m_job, nullptr);
    }
    {
        std::lock_guard lock(job->mutex);
        job->owner = nullptr; // its progress reports stop here
    }
    // The thread keeps the job alive; should it ever end, it deletes itself.
    disconnect(m_thread, nullptr, this, nullptr);
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    m_thread = nullptr;
    ScanResult result;
    result.status = ScanStatus::Cancelled;
    result.detail = QStringLiteral("the device did not stop after the cancel; the scan was given up");
    finish(std::move(result));
}

void ScanWorker::stopTimers()
{
    m_cancelRepeat.stop();
    m_giveUp.stop();
}

void ScanWorker::finish(ScanResult result)
{
    stopTimers();
    m_result = std::move(result);
    emit finished(m_result);
}

} // namespace tw::scan
