// Start-up time: launch the program offscreen and wait until its main window has painted once.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Each run gets fresh settings and temporary folders, as on a first start.
QProcessEnvironment benchEnvironment(const QString& root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TRACEWELLPLUS_QUIT_AFTER_FIRST_PAINT", "1");
    env.insert("XDG_CONFIG_HOME", root + "/config");
    env.insert("XDG_STATE_HOME", root + "/state");
    env.insert("Tmp", root + "/tmp");
    return env;
}

void StartupToFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir root;
        QProcess program;
        program.setProcessEnvironment(benchEnvironment(root.path()));
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        program.start(QStringLiteral(TW_PROGRAM_PATH), {});
        const bool finished = program.waitForFinished(30000);
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (!finished || program.exitCode() != 0) {
            state.SkipWithError("the program did not start and quit cleanly");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

} // namespace

BENCHMARK(StartupToFirstPaint)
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
