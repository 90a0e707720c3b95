// Scans through SANE's test backend, an A4 page at 300 dpi grey and 600 dpi colour: the scan alone
// (its time, its peak memory against the page's raw bytes, how long the window thread waits while
// the worker reads), and the whole way on the main window (offscreen) from the scan routine to the
// page redrawn with the new form image, with the same measures.
#include <benchmark/benchmark.h>

#include "app/Lifecycle.h"
#include "app/MainWindow.h"
#include "common/SaneTestConfig.h"
#include "document/Scanning.h"
#include "document/Session.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"
#include "platform/scan/ScanWorker.h"
#include "platform/scan/Scanner.h"
#include "render/PageCanvas.h"
#include "scanning/ProgressScanRunner.h"
#include "scanning/ScanProgressDialog.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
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

// A session and its main window over a private folder; the progress window runs for real.
struct Window {
    QTemporaryDir dir;
    std::unique_ptr<tw::platform::SettingsStore> settings;
    tw::platform::ScriptedPrompts prompts;
    std::unique_ptr<tw::document::Session> session;
    std::unique_ptr<tw::app::MainWindow> window;

    bool setUp()
    {
        if (!dir.isValid())
            return false;
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
        const QString temp = dir.path() + QStringLiteral("/tmp/");
        if (!QDir().mkpath(temp))
            return false;
        settings = std::make_unique<tw::platform::SettingsStore>(dir.path() + QStringLiteral("/Trawell.ini"));
        session = std::make_unique<tw::document::Session>(*settings, prompts);
        tw::app::loadSession(*session);
        session->tempFolder = temp;
        window = std::make_unique<tw::app::MainWindow>(*session);
        window->resize(1400, 1000);
        window->show();
        QCoreApplication::processEvents();
        prompts.modalHandler = [](QDialog& d) { return d.exec(); };
        return true;
    }
};

// 原稿を取り込む's scan from the routine to the page redrawn: the worker reads on its thread while
// the progress window runs, the page is written to the store, the page is set up from it and the
// canvas repainted. The window thread's longest wait counts only while the worker reads.
void ScanIntoFormImage(benchmark::State& state, qint16 pixType, bool extended)
{
    tw::test::SaneTestConfig::instance().useTestBackend();
    Window w;
    if (!w.setUp()) {
        state.SkipWithError("no main window");
        return;
    }
    w.session->pixType = pixType;
    w.session->options.scanner.extended = extended;
    const ScanRequest request = a4(pixType == 2 ? ScanColourMode::Colour : ScanColourMode::Grey, extended ? 600 : 300);

    double longestMs = 0;
    double peakRiseMB = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (w.window->scanRunner()->isRunning())
            longestMs = std::max(longestMs, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    for (auto _ : state) {
        state.PauseTiming();
        w.session->formImage.dirty = false;
        const bool reset = resetPeak();
        const qint64 startKiB = statusKiB("VmRSS:");
        sinceTick.start();
        ticker.start();
        state.ResumeTiming();

        tw::document::ScanImage(*w.session);
        w.window->canvas()->repaint();

        state.PauseTiming();
        ticker.stop();
        if (!w.session->formImage.present || !w.prompts.messages().isEmpty()) {
            state.SkipWithError("the scan did not reach the page");
            break;
        }
        if (reset)
            peakRiseMB = std::max(peakRiseMB, double(statusKiB("VmHWM:") - startKiB) / 1024.0);
        state.ResumeTiming();
    }
    const double rawMB = double(rawPageBytes(request)) / (1024.0 * 1024.0);
    state.counters["page_raw_MB"] = rawMB;
    state.counters["peak_rise_MB"] = peakRiseMB;
    state.counters["peak_per_page"] = peakRiseMB / rawMB;
    state.counters["longest_wait_while_reading_ms"] = longestMs;
}

} // namespace

BENCHMARK_CAPTURE(ScanIntoFormImage, A4Grey300, qint16(1), false)
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(ScanIntoFormImage, A4Colour600, qint16(2), true)
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(ScanPage, A4Grey300, ScanColourMode::Grey, 300)
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(ScanPage, A4Colour600, ScanColourMode::Colour, 600)
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(WindowThreadDuringScan)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tw::test::SaneTestConfig::instance(); // SANE_CONFIG_DIR before SANE first starts
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("Targets, A4 into the form image with the page redrawn (ScanIntoFormImage): 300 dpi grey median "
                "<= 400 ms; 600 dpi colour median <= 1500 ms with peak_per_page < 3; "
                "longest_wait_while_reading_ms <= 50. ScanPage and WindowThreadDuringScan: the scan alone.\n");
    return 0;
}
