/*
 * Keeps a copy of unsaved work on disk by comparing a fingerprint of the session with the one last
 * written. The timer calls tick, which launches a writing thread when the two differ; the thread
 * fills in a Job, and collect takes the result over on the window thread. The session is read on
 * the window thread alone, the writing thread working from the job's snapshot. At most one such
 * thread runs, and m_thread stays set until its job is collected. writeNow and discard stop the
 * timers and wait for that thread before they touch the set.
 */
#include "document/AutoRecovery.h"

#include "document/Session.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

namespace tw::document {

// One write: what the window thread handed over and what the writing thread made of it.
struct AutoRecovery::Job {
    // The snapshot and the fingerprint are both filled before the thread starts; until it has
    // finished, result belongs to the writing thread.
    RecoverySnapshot snapshot;
    Fingerprint fingerprint;
    std::optional<RecoveryManifest> previous;
    QString folder;
    RecoveryWrite result;
    // Set by the first collect. The same job can arrive twice, from a direct call after a wait and
    // from the finished signal.
    bool collected = false;
};

AutoRecovery::AutoRecovery(Session& session, QString recoveryFolder, int intervalMs, QObject* parent)
    : QObject(parent), m_session(session), m_recoveryFolder(std::move(recoveryFolder))
{
    // One set per run, named by its start so that the newest is found first by name too.
    const QString name = QStringLiteral("run-%1-%2")
                             .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss")))
                             .arg(QCoreApplication::applicationPid());
    // Only the path is fixed here. The folder is made by lockSetFolder, so a run without unsaved
    // work leaves none behind.
    m_setFolder = QDir(m_recoveryFolder).filePath(name);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &AutoRecovery::tick);
    m_afterEdit.setSingleShot(true);
    // A look that met a drag comes back after 250 ms instead of a whole interval.
    m_afterEdit.setInterval(250);
    connect(&m_afterEdit, &QTimer::timeout, this, &AutoRecovery::tick);
}

AutoRecovery::~AutoRecovery()
{
    // The thread calls nothing on this object, but the write should reach its end before the
    // program goes on closing.
    if (m_thread)
        m_thread->wait();
}

void AutoRecovery::start()
{
    m_timer.start();
}

bool AutoRecovery::hasUnsavedWork(const Session& session)
{
    return (session.overlay.dirty() && !session.overlay.isEmpty()) || (session.formImage.present && session.formImage.dirty);
}

AutoRecovery::Fingerprint AutoRecovery::fingerprint() const
{
    const overlay::Overlay& o = m_session.overlay;
    const formimage::FormImageState& form = m_session.formImage;
    Fingerprint f;
    f.historyRevision = m_session.history.revision();
    f.texts = o.textCount();
    f.figures = o.figures().count();
    f.pictures = o.pictures().count();
    f.overlayDirty = o.dirty();
    f.formImagePresent = form.present;
    f.formImageDirty = form.dirty;
    if (form.present)
        f.formImage = platform::fileIdentity(form.path);
    // These values are compared even without a form image; the file identity then keeps its
    // default.
    f.formMagnification = form.magnification;
    f.formShiftXmm = form.shiftXmm;
    f.formShiftYmm = form.shiftYmm;
    f.openFileName = o.openFileName();
    return f;
}

// A row or a text is on its way under the pointer: the overlay holds half an edit.
bool AutoRecovery::editUnderWay() const
{
    return m_session.pointer.figureDragActive || m_session.textDrag.singleDragActive
        || m_session.textDrag.groupDragActive;
}

bool AutoRecovery::upToDate() const
{
    if (!hasUnsavedWork(m_session))
        return true;
    // A write under way counts as not up to date, since its outcome is not known yet.
    return !m_thread && m_written && *m_written == fingerprint();
}

bool AutoRecovery::isWriting() const
{
    return m_thread != nullptr;
}

void AutoRecovery::tick()
{
    if (m_thread)
        return; // the next look sees what changed meanwhile
    if (!hasUnsavedWork(m_session)) {
        // Reached after a save or once the overlay is empty: a set left in place would offer work
        // that needs no recovery.
        removeOwnSet();
        return;
    }
    if (m_written && *m_written == fingerprint())
        return;
    if (editUnderWay()) {
        // The single-shot timer calls tick again, which restarts it as long as the drag lasts.
        m_afterEdit.start();
        return;
    }
    launch();
}

// The set folder is ours while the program runs, so that no other start offers it.
bool AutoRecovery::lockSetFolder()
{
    if (m_lock && m_lock->isLocked())
        return true;
    if (!makePrivateFolder(m_recoveryFolder) || !makePrivateFolder(m_setFolder))
        return false;
    m_lock = std::make_unique<QLockFile>(QDir(m_setFolder).filePath(kInUseLockName));
    // Zero turns off the age limit of QLockFile, so a lock held for hours is not taken for a
    // leftover because of its age.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    m_lock.reset();
    return false;
}

std::shared_ptr<AutoRecovery::Job> AutoRecovery::makeJob() const
{
    auto job = std::make_shared<Job>();
    job->folder = m_setFolder;
    // Fingerprint and snapshot are taken in one go on the window thread, so they describe the same
    // state. An edit made during the write gives another fingerprint, and a later look writes
    // again.
    job->fingerprint = fingerprint();
    job->previous = m_manifest;
    job->snapshot = takeRecoverySnapshot(m_session);
    return job;
}

void AutoRecovery::launch()
{
    if (!lockSetFolder()) {
        auto failed = std::make_shared<Job>();
        failed->result.error = folderNotMadeMessage(m_setFolder);
        // The failure goes through collect so that it is told once like a failed write. This job
        // was never m_job, so the thread handling there is skipped.
        collect(failed);
        return;
    }
    const std::shared_ptr<Job> job = makeJob();
    m_job = job;
    if (m_timer.isActive())
        m_timer.start(); // the next look a whole interval after this write
    m_thread = QThread::create([job] {
        job->result = writeRecoverySet(job->folder, job->snapshot, job->previous);
        job->snapshot = {}; // the shared values are let go here, not on the window thread
    });
    // With this object as context, the lambda runs on the window thread through its event loop.
    // Its copy of the pointer keeps the job alive until then.
    connect(m_thread, &QThread::finished, this, [this, job] { collect(job); });
    m_thread->start(QThread::LowPriority);
}

void AutoRecovery::collect(std::shared_ptr<Job> job)
{
    // After writeNow or discard has collected a job directly, the queued finished signal still
    // arrives and ends here.
    if (!job || job->collected)
        return;
    job->collected = true;
    // Only a job written in the background owns the thread; the one writeNow writes itself leaves
    // m_job and m_thread alone.
    if (m_job == job) {
        m_job.reset();
        if (m_thread) {
            m_thread->wait();
            m_thread->deleteLater();
            m_thread = nullptr;
        }
    }
    // A failure leaves m_written and m_manifest as they were, so the next look tries again while
    // the work still differs.
    if (!job->result.ok) {
        if (!m_failureTold) {
            m_failureTold = true;
            emit writeFailed(job->result.error);
        }
        return;
    }
    m_manifest = job->result.manifest;
    m_written = job->fingerprint;
    m_failureTold = false;
    // The earlier set goes only now that this run's set holds the work. If the removal fails, the
    // path is kept and the next successful write tries again.
    if (!m_restoredFrom.isEmpty() && removeRecoverySet(m_restoredFrom))
        m_restoredFrom.clear();
    emit written();
    // Saved while the write was under way: the set is not needed any more.
    if (!hasUnsavedWork(m_session))
        removeOwnSet();
}

bool AutoRecovery::writeNow(int waitMs)
{
    m_timer.stop();
    m_afterEdit.stop();
    if (m_thread) {
        // When the time runs out, the thread keeps running and m_thread stays set; the destructor
        // then waits for it.
        if (!m_thread->wait(QDeadlineTimer(waitMs)))
            return false;
        // Collecting first brings m_written up to date, so the comparison below can spare a second
        // write of the same work.
        collect(m_job);
    }
    if (!hasUnsavedWork(m_session)) {
        removeOwnSet();
        return true;
    }
    if (m_written && *m_written == fingerprint())
        return true;
    if (!lockSetFolder())
        return false;
    const std::shared_ptr<Job> job = makeJob();
    job->result = writeRecoverySet(job->folder, job->snapshot, job->previous);
    collect(job);
    return job->result.ok;
}

void AutoRecovery::documentSaved()
{
    removeKeptSets(m_recoveryFolder);
    if (!m_restoredFrom.isEmpty() && removeRecoverySet(m_restoredFrom))
        m_restoredFrom.clear();
    // While a write runs, its folder must stay; collect removes the set afterwards if nothing is
    // unsaved by then.
    if (!m_thread && !hasUnsavedWork(m_session))
        removeOwnSet();
}

void AutoRecovery::discard()
{
    m_timer.stop();
    m_afterEdit.stop();
    if (m_thread) {
        // Without a time limit: a thread still writing could put files back into the folder
        // removed below.
        m_thread->wait();
        collect(m_job);
    }
    removeOwnSet();
    if (!m_restoredFrom.isEmpty() && removeRecoverySet(m_restoredFrom))
        m_restoredFrom.clear();
}

void AutoRecovery::restoredFrom(const QString& setFolder)
{
    m_restoredFrom = setFolder;
}

void AutoRecovery::removeOwnSet()
{
    // With the fingerprint and manifest forgotten, the next unsaved work is written as a first
    // generation, even if it equals what was written before.
    m_written.reset();
    m_manifest.reset();
    m_lock.reset(); // unlocks: the lock file goes with the folder
    removeRecoverySet(m_setFolder);
}

} // namespace tw::document
