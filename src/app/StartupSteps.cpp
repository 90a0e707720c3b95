#include "app/StartupSteps.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

#ifdef Q_OS_LINUX
#include <link.h>
#endif

namespace tw::app {

StartupSteps::StartupSteps()
    : m_printTimes(qEnvironmentVariableIntValue("TRACEWELLPLUS_STARTUP_TIMES") != 0)
{
    m_clock.start();
}

double StartupSteps::elapsedMs() const
{
    return double(m_clock.nsecsElapsed()) / 1e6;
}

namespace {

// The shared objects loaded into the process so far (the program itself among them); 0 where
// the system does not tell.
int loadedObjects()
{
#ifdef Q_OS_LINUX
    int count = 0;
    dl_iterate_phdr([](dl_phdr_info*, size_t, void* data) { return ++*static_cast<int*>(data), 0; }, &count);
    return count;
#else
    return 0;
#endif
}

} // namespace

void StartupSteps::done(const QString& name)
{
    if (!m_printTimes)
        return;
    std::fprintf(stderr, "tracewellplus startup: %s %.2f ms %d objects\n", qPrintable(name), elapsedMs(),
                 loadedObjects());
    std::fflush(stderr);
}

void StartupSteps::afterFirstPaint(const QString& name, std::function<void()> step)
{
    m_deferred.append({name, std::move(step)});
}

void StartupSteps::runAfterFirstPaint(std::function<void()> finished)
{
    if (m_started)
        return;
    m_started = true;
    m_finished = std::move(finished);
    // The turn of the event loop that painted the window ends (and flushes it) first.
    QTimer::singleShot(0, qApp, [this] { runNext(); });
}

void StartupSteps::runNext()
{
    if (m_deferred.isEmpty()) {
        m_ranAll = true;
        if (m_finished)
            m_finished();
        return;
    }
    const Deferred next = m_deferred.takeFirst();
    next.step();
    done(next.name);
    QTimer::singleShot(0, qApp, [this] { runNext(); });
}

} // namespace tw::app
