// Writes the session's unsaved work to its recovery set in the background, at most every 30 s.
#pragma once

#include "document/RecoveryStore.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

class QLockFile;
class QThread;

namespace tw::document {

class Session;

// While the overlay or a form image has unsaved changes, a look every interval writes them to
// this run's set in the recovery folder, when they changed since the last write. The window thread
// only takes a snapshot (shared values: no pixels are copied) and hands it to a thread of its own,
// which writes; a look while a write is under way waits for the next. A look in the middle of an
// edit (a figure or a text being dragged) waits until the edit ends, and the next look is a whole
// interval after the write. With nothing unsaved the set goes. A failed write is told once (`writeFailed`), until a write succeeds again; the session's
// work is never touched by it.
class AutoRecovery : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 30000;

    AutoRecovery(Session& session, QString recoveryFolder, int intervalMs = kIntervalMs, QObject* parent = nullptr);
    ~AutoRecovery() override; // waits for a write under way

    // Starts the looks at the interval.
    void start();
    // One look (the timer's).
    void tick();

    // True while the session has work not saved: a changed overlay with items, or an unsaved form image.
    static bool hasUnsavedWork(const Session& session);
    // True when the set holds the session's unsaved work as it is now (or there is none to hold).
    bool upToDate() const;
    bool isWriting() const;

    // The program is ending without asking: waits at most `waitMs` for a write under way, then
    // writes what is unsaved now, on this thread. True when the set then holds the unsaved work.
    bool writeNow(int waitMs);
    // A file was saved: the sets kept from earlier runs go, and this run's set when nothing is
    // unsaved any more (otherwise the next look writes it anew).
    void documentSaved();
    // A clean close: this run's set goes, and the one its work was restored from.
    void discard();
    // The work was restored from an earlier run's set: it goes once this run's own set is written.
    void restoredFrom(const QString& setFolder);

    QString recoveryFolder() const { return m_recoveryFolder; }
    // This run's set folder (made at the first write).
    QString setFolder() const { return m_setFolder; }

signals:
    void writeFailed(const QString& message);
    void written();

private:
    // What tells, cheaply, that the work changed: the history moves with every edit, the counts and
    // flags catch the rest, the store file's identity a new form image.
    struct Fingerprint {
        quint64 historyRevision = 0;
        qint16 texts = 0;
        qint16 figures = 0;
        qint16 pictures = 0;
        bool overlayDirty = false;
        bool formImagePresent = false;
        bool formImageDirty = false;
        platform::FileIdentity formImage;
        int formMagnification = 0;
        double formShiftXmm = 0.0;
        double formShiftYmm = 0.0;
        QString openFileName;

        bool operator==(const Fingerprint&) const = default;
    };
    struct Job;

    Fingerprint fingerprint() const;
    bool editUnderWay() const;
    bool lockSetFolder();
    // The write of the work as it is now into the set folder, after the generation written last.
    std::shared_ptr<Job> makeJob() const;
    void launch();
    void collect(std::shared_ptr<Job> job); // by value: it may drop m_job
    void removeOwnSet();

    Session& m_session;
    QString m_recoveryFolder;
    QString m_setFolder;
    QTimer m_timer;
    QTimer m_afterEdit; // the look put off by an edit under way
    std::unique_ptr<QLockFile> m_lock;
    std::optional<Fingerprint> m_written; // what the set holds; none while it holds nothing
    std::optional<RecoveryManifest> m_manifest;
    std::shared_ptr<Job> m_job;                    // the write under way
    QThread* m_thread = nullptr;
    QString m_restoredFrom;
    bool m_failureTold = false;
};

} // namespace tw::document
