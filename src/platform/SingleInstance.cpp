#include "platform/SingleInstance.h"

#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace tw::platform {

SingleInstanceGuard::SingleInstanceGuard()
    : SingleInstanceGuard(SettingsStore::defaultFolder() + QLatin1String("/Trawell.lock"))
{
}

SingleInstanceGuard::SingleInstanceGuard(const QString& lockFilePath) : m_path(lockFilePath) {}

SingleInstanceGuard::~SingleInstanceGuard() = default; // QLockFile unlocks when destroyed

bool SingleInstanceGuard::tryAcquire()
{
    if (holdsLock())
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    m_lock = std::make_unique<QLockFile>(m_path);
    // A running copy keeps its lock however long it runs; only a lock whose process is
    // gone counts as stale (the default would also expire locks older than 30 s).
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    const bool heldByOther = m_lock->error() == QLockFile::LockFailedError;
    m_lock.reset();
    return !heldByOther;
}

bool SingleInstanceGuard::holdsLock() const
{
    return m_lock && m_lock->isLocked();
}

} // namespace tw::platform
