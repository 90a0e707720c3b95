/*
 * Swaps process-wide state in constructors and puts it back in destructors. Each constructor saves
 * the old state before changing it, so guards on the same setting must end in reverse order of
 * creation. Whether a variable was set is kept apart from its value, since qgetenv reads a missing
 * one as empty too.
 */
#include "TestSupport.h"

#include <QDir>

#include <csignal>

namespace tw::test {

IsolatedEnvironment::IsolatedEnvironment()
{
    m_hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    m_hadTmp = qEnvironmentVariableIsSet("Tmp");
    m_oldTmp = qgetenv("Tmp");
    m_hadState = qEnvironmentVariableIsSet("XDG_STATE_HOME");
    m_oldState = qgetenv("XDG_STATE_HOME");
    QDir(m_dir.path()).mkpath("config");
    QDir(m_dir.path()).mkpath("tmp");
    QDir(m_dir.path()).mkpath("state");
    qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
    qputenv("Tmp", tmp().toUtf8());
    qputenv("XDG_STATE_HOME", stateHome().toUtf8());
}

// Runs before m_dir is destroyed, so the variables stop naming the folder before it is removed.
IsolatedEnvironment::~IsolatedEnvironment()
{
    if (m_hadConfig)
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    else
        qunsetenv("XDG_CONFIG_HOME");
    if (m_hadTmp)
        qputenv("Tmp", m_oldTmp);
    else
        qunsetenv("Tmp");
    if (m_hadState)
        qputenv("XDG_STATE_HOME", m_oldState);
    else
        qunsetenv("XDG_STATE_HOME");
}

QString IsolatedEnvironment::configHome() const { return m_dir.path() + "/config"; }
QString IsolatedEnvironment::stateHome() const { return m_dir.path() + "/state"; }
QString IsolatedEnvironment::tmp() const { return m_dir.path() + "/tmp"; }

// Keeps the pointer, not a copy: the name must outlive this object.
ScopedEnvironmentVariable::ScopedEnvironmentVariable(const char* name, const QByteArray& value)
    : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
{
    qputenv(name, value);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable()
{
    if (m_had)
        qputenv(m_name, m_old);
    else
        qunsetenv(m_name);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_old);
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_old;
    // Only the soft limit drops; the hard one stays, so the destructor may raise it again without
    // privileges.
    limit.rlim_cur = bytes;
    m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}

} // namespace tw::test
