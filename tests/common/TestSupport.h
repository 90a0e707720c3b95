// Helpers shared by the tests: private temporary folders and settings locations.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace tw::test {

// A temporary folder that also serves as XDG_CONFIG_HOME, XDG_STATE_HOME and Tmp while it lives,
// so a test never touches the user's real settings, recovery data or temporary files.
class IsolatedEnvironment {
public:
    IsolatedEnvironment();
    ~IsolatedEnvironment();
    QString path() const { return m_dir.path(); }
    QString configHome() const;
    QString stateHome() const;
    QString tmp() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
    QByteArray m_oldTmp;
    QByteArray m_oldState;
    bool m_hadConfig = false;
    bool m_hadTmp = false;
    bool m_hadState = false;
};

// Sets an environment variable while it lives, then restores it (or unsets it again).
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const char* name, const QByteArray& value);
    ~ScopedEnvironmentVariable();
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had = false;
};

// Limits the size of files this process may write while it lives, as a full disk would: a write
// past it fails with EFBIG (SIGXFSZ is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return m_active; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};

} // namespace tw::test
