// Refuses a second running copy of the program for the same user.
#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace tw::platform {

// A per-user lock file, "Trawell.lock" beside the settings file, so that copies started
// with different temporary folders still meet. The lock is held while the guard lives;
// the lock of a copy that crashed is taken over.
class SingleInstanceGuard {
public:
    SingleInstanceGuard(); // the user's lock in SettingsStore::defaultFolder()
    explicit SingleInstanceGuard(const QString& lockFilePath);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // False only when another live copy holds the lock. When the lock file cannot be
    // made at all (folder not writable …) the program is let run unguarded: true, but
    // holdsLock() stays false.
    bool tryAcquire();
    bool holdsLock() const;

    QString lockFilePath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace tw::platform
