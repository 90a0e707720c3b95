// The scan alone, through SANE's test backend: an A4 page at 300 dpi grey and 600 dpi colour, its
// time, its peak memory against the page's raw bytes, and how long the window thread waits while a
// scan runs on the worker.
#include <benchmark/benchmark.h>

#include "common/SaneTestConfig.h"
#include "platform/scan/ScanWorker.h"
#include "platform/scan/Scanner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

using namespace tw::scan;

qint64 statusKiB(const char* field)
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

// Writing "5" to clear_refs sets the peak (VmHWM) back to the resident size, so each case
// measures its own peak.
bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

ScanRequest a4(ScanColourMode mode, int dpi)
{
    ScanRequest r;
    r.mode = mode;
    r.dpi = dpi;
    return r;
}

qint64 rawPageBytes(const ScanRequest& r)
{
    const qint64 w = qint64(r.widthMm * r.dpi / 25.4);
    const qint64 h = qint64(r.heightMm * r.dpi / 25.4);
    return w * h * (r.mode == ScanColourMode::Colour ? 3 : 1);
}

void ScanPage(benchmark::State& state, ScanColourMode mode, int dpi)
{
    tw::test::SaneTestConfig::instance().useTestBackend();
    const ScanRequest request = a4(mode, dpi);
    double peakRiseMB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool reset = resetPeak();
        const qint64 startKiB = statusKiB("VmRSS:");
        state.ResumeTiming();
        ScanResult r = scanPage(request);
        state.PauseTiming();
        if (!r.ok()) {
            state.SkipWithError(r.message().toUtf8().constData());
            break;
        }
        if (reset)
            peakRiseMB = std::max(peakRiseMB, double(statusKiB("VmHWM:") - startKiB) / 1024.0);
        r = ScanResult(); // the page is freed outside the timing
        state.ResumeTiming();
    }
    const double rawMB = double(rawPageBytes(request)) / (1024.0 * 1024.0);
    state.counters["page_raw_MB"] = rawMB;
    state.counters["peak_rise_MB"] = peakRiseMB;
    state.counters["peak_per_page"] = peakRiseMB / rawMB;
}

// The window thread's longest wait between two 5-ms timer ticks while the worker scans.
void WindowThreadDuringScan(benchmark::State& state)
{
    tw::test::SaneTestConfig::instance().useTestBackend();
    double longestMs = 0;
    for (auto _ : state) {
        ScanWorker worker;
        QEventLoop loop;
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestMs = std::max(longestMs, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        bool ok = false;
        QObject::connect(&worker, &ScanWorker::finished, [&](const ScanResult& r) {
            ok = r.ok();
            loop.quit();
        });
        sinceTick.start();
        ticker.start();
        worker.start(a4(ScanColourMode::Colour, 600));
        loop.exec();
        if (!ok)
            state.SkipWithError("the scan failed");
    }
    state.counters["longest_wait_ms"] = longestMs;
}

} // namespace

BENCHMARK_CAPTURE(ScanPage, A4Grey300, ScanColourMode::Grey, 300)
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(ScanPage, A4Colour600, ScanColourMode::Colour, 600)
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(WindowThreadDuringScan)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    tw::test::SaneTestConfig::instance(); // SANE_CONFIG_DIR before SANE first starts
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("Scan alone (the page redraw is not included): A4 300 dpi grey median <= 400 ms; 600 dpi colour "
                "median <= 1500 ms with peak_per_page < 3; longest_wait_ms <= 50.\n");
    return 0;
}
