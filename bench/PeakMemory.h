// Peak resident memory of a benchmark case, read from /proc/self/status (Linux).
#pragma once

#include <QByteArray>
#include <QFile>

#include <benchmark/benchmark.h>

namespace tw::bench {

inline qint64 statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Writing "5" to clear_refs sets the peak (VmHWM) back to the current resident size, so a
// case measures its own peak; the rise is that peak over the resident size at the start.
class PeakMemory {
public:
    PeakMemory() : m_resetWorked(reset()), m_startKiB(statusKiB("VmRSS:")) {}

    double riseMB() const { return m_resetWorked ? double(statusKiB("VmHWM:") - m_startKiB) / 1024.0 : -1.0; }

    void report(benchmark::State& state) const
    {
        state.counters["peak_MB"] = double(statusKiB("VmHWM:")) / 1024.0;
        if (m_resetWorked)
            state.counters["peak_rise_MB"] = riseMB();
    }

private:
    static bool reset()
    {
        QFile refs(QStringLiteral("/proc/self/clear_refs"));
        return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
    }

    bool m_resetWorked;
    qint64 m_startKiB;
};

} // namespace tw::bench
