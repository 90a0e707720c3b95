// Thumbnail speed: "twlexport --thumbnail 256" as a file manager runs it, a whole process, on the
// overlay of the rendering benchmarks saved as an overlay file.
#include <benchmark/benchmark.h>

#include "BenchOverlay.h"
#include "overlay/file/OverlayFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using namespace tw;

// dir has to stay the first member: members are initialised in order of declaration, and both
// paths are built from it.
struct Files {
    QTemporaryDir dir;
    QString overlay = dir.filePath(QStringLiteral("bench.twl"));
    QString thumbnail = dir.filePath(QStringLiteral("bench.png"));
    bool written = false;

    Files()
    {
        overlay::Overlay page;
        bench::fillBenchOverlay(page);
        written = overlay::file::saveOverlayFile(overlay, overlay::file::takeFromOverlay(page)).ok;
        // A copy to look at, or to time by hand.
        if (written && !qEnvironmentVariableIsEmpty("TW_THUMBNAIL_BENCH_TWL"))
            QFile::copy(overlay, qEnvironmentVariable("TW_THUMBNAIL_BENCH_TWL"));
    }
};

void ThumbnailProcess(benchmark::State& state)
{
    // Built at the first repetition and shared by the later ones, so all of them time the same
    // file and writing it is not measured.
    static Files files;
    if (!files.written) {
        state.SkipWithError("the overlay file could not be written");
        return;
    }
    const int size = int(state.range(0));
    for (auto _ : state) {
        // Without this, the picture left by the previous repetition could pass the size check
        // below even if the program wrote nothing.
        QFile::remove(files.thumbnail);
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        program.start(QStringLiteral(TW_TWLEXPORT_PATH),
                      {QStringLiteral("--thumbnail"), QString::number(size), files.overlay, files.thumbnail});
        const bool finished = program.waitForFinished(30000);
        const double seconds = timer.nsecsElapsed() / 1e9;
        // Read after the clock, so the check costs no measured time. The longer side must equal
        // the requested size: for 256, a picture of 181 x 256 passes and one of 128 x 181 fails. A
        // missing or unreadable file gives an invalid size of -1 x -1 and fails too.
        const QSize written = QImageReader(files.thumbnail).size();
        if (!finished || program.exitCode() != 0 || std::max(written.width(), written.height()) != size) {
            state.SkipWithError("twlexport did not write the thumbnail");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["file_bytes"] = double(QFile(files.overlay).size());
}

} // namespace

// Manual time, because the work is done in another process, whose CPU time this one's would not
// include.
BENCHMARK(ThumbnailProcess)
    ->Arg(256)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
