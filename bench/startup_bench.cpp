// Start-up time: launch the program offscreen and time it to its first paint and to the end of its
// start-up (the steps after the first paint, the printer's answer among them), with a CUPS server
// and with none reachable.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr int kLaunches = 15;
constexpr int kWaitMs = 30000;
// A step's line: its name, the milliseconds since the program's main() and the shared objects loaded.
const QRegularExpression kStepLine(QStringLiteral("^tracewellplus startup: (.+) ([0-9.]+) ms (\\d+) objects$"));

QString programPath()
{
    // --program=PATH times another build of the program (an earlier one, for a comparison).
    const QString flag = QStringLiteral("--program=");
    for (const QString& argument : QCoreApplication::arguments()) {
        if (argument.startsWith(flag))
            return argument.mid(flag.size());
    }
    return QStringLiteral(TW_PROGRAM_PATH);
}

enum class Cups { Server, NoServer };

// Each launch gets fresh settings and temporary folders, as on a first start. Without a server,
// CUPS is pointed at a socket that does not exist: every request fails at once.
QProcessEnvironment launchEnvironment(const QString& root, Cups cups)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TRACEWELLPLUS_QUIT_AFTER_FIRST_PAINT", "1");
    env.insert("TRACEWELLPLUS_STARTUP_TIMES", "1");
    env.insert("XDG_CONFIG_HOME", root + "/config");
    env.insert("XDG_STATE_HOME", root + "/state");
    env.insert("Tmp", root + "/tmp");
    if (cups == Cups::NoServer)
        env.insert("CUPS_SERVER", root + "/no-cups-server.sock");
    return env;
}

// One launch: milliseconds from the start of the process to each step it reported, and to its end.
struct Launch {
    std::optional<double> firstPaintMs; // as the benchmark saw the line arrive
    QMap<QString, double> stepMs;       // as the program measured them, from the start of its main()
    QMap<QString, double> stepObjects;  // shared objects loaded when the step ended
    double exitMs = 0;
};

std::optional<Launch> launchOnce(Cups cups)
{
    QTemporaryDir root;
    QProcess program;
    program.setProcessEnvironment(launchEnvironment(root.path(), cups));
    program.setReadChannel(QProcess::StandardError);
    Launch launch;
    QElapsedTimer timer;
    timer.start();
    program.start(programPath(), {});
    if (!program.waitForStarted(kWaitMs))
        return std::nullopt;
    const auto readLines = [&] {
        while (program.canReadLine()) {
            const QRegularExpressionMatch match = kStepLine.match(QString::fromUtf8(program.readLine().trimmed()));
            if (!match.hasMatch())
                continue;
            const QString step = match.captured(1);
            launch.stepMs[step] = match.captured(2).toDouble();
            launch.stepObjects[step] = match.captured(3).toDouble();
            if (step == QLatin1String("first paint"))
                launch.firstPaintMs = double(timer.nsecsElapsed()) / 1e6;
        }
    };
    while (program.state() != QProcess::NotRunning && timer.elapsed() < kWaitMs) {
        program.waitForReadyRead(kWaitMs);
        readLines();
    }
    const bool finished = program.state() == QProcess::NotRunning || program.waitForFinished(kWaitMs);
    launch.exitMs = double(timer.nsecsElapsed()) / 1e6;
    readLines();
    if (!finished || program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
        return std::nullopt;
    return launch;
}

// What the print system answers: whether a scheduler runs and which queue is the default.
QString cupsLabel(Cups cups)
{
    if (cups == Cups::NoServer)
        return QStringLiteral("CUPS_SERVER at a socket that does not exist");
    const auto ask = [](const QStringList& arguments) {
        QProcess lpstat;
        lpstat.start(QStringLiteral("lpstat"), arguments);
        if (!lpstat.waitForFinished(5000))
            return QString();
        return QString::fromLocal8Bit(lpstat.readAllStandardOutput()).trimmed();
    };
    const QString running = ask({QStringLiteral("-r")});
    if (!running.contains(QLatin1String("is running")))
        return QStringLiteral("NO CUPS SERVER ANSWERS: this case then times the start-up without one");
    const QString defaultQueue = ask({QStringLiteral("-d")});
    return defaultQueue.isEmpty() ? running : defaultQueue;
}

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The medians of each case, for the table printed at the end.
struct CaseFigures {
    double firstPaintMs = 0;
    double exitMs = 0;
    QMap<QString, double> stepMs;
    QMap<QString, double> stepObjects;
    QStringList stepOrder;
};
QMap<QString, CaseFigures>& figures()
{
    static QMap<QString, CaseFigures> all;
    return all;
}

void StartupToFirstPaint(benchmark::State& state, Cups cups)
{
    for (auto _ : state) {
        std::vector<double> firstPaint, exit;
        QMap<QString, std::vector<double>> steps, objects;
        QStringList order;
        for (int i = 0; i < kLaunches; ++i) {
            const std::optional<Launch> launch = launchOnce(cups);
            if (!launch) {
                state.SkipWithError("the program did not start and quit cleanly");
                return;
            }
            // A program that reports no steps (an earlier build) is timed to its end.
            firstPaint.push_back(launch->firstPaintMs.value_or(launch->exitMs));
            exit.push_back(launch->exitMs);
            for (auto it = launch->stepMs.cbegin(); it != launch->stepMs.cend(); ++it) {
                steps[it.key()].push_back(it.value());
                objects[it.key()].push_back(launch->stepObjects.value(it.key()));
                if (!order.contains(it.key()))
                    order.append(it.key());
            }
        }
        CaseFigures& f = figures()[cups == Cups::Server ? QStringLiteral("StartupToFirstPaint/CupsServer") : QStringLiteral("StartupToFirstPaint/NoCupsServer")];
        f.firstPaintMs = medianOf(firstPaint);
        f.exitMs = medianOf(exit);
        for (auto it = steps.cbegin(); it != steps.cend(); ++it) {
            f.stepMs[it.key()] = medianOf(it.value());
            f.stepObjects[it.key()] = medianOf(objects[it.key()]);
        }
        std::sort(order.begin(), order.end(), [&](const QString& a, const QString& b) { return f.stepMs[a] < f.stepMs[b]; });
        f.stepOrder = order;
        state.SetIterationTime(f.firstPaintMs / 1e3);
        state.SetLabel(cupsLabel(cups).toStdString());
        state.counters["first_paint_ms"] = f.firstPaintMs;
        state.counters["first_paint_max_ms"] = *std::max_element(firstPaint.begin(), firstPaint.end());
        state.counters["started_ms"] = f.stepMs.value(QStringLiteral("started"));
        state.counters["exit_ms"] = f.exitMs;
        state.counters["objects_at_first_paint"] = f.stepObjects.value(QStringLiteral("first paint"));
    }
}

void printTable()
{
    std::printf("\nStart-up, medians of %d launches each: when each step ends, in ms from the start of main(),\n"
                "and the shared objects loaded by then; first paint and exit as the benchmark saw them from\n"
                "the launch:\n",
                kLaunches);
    for (auto it = figures().cbegin(); it != figures().cend(); ++it) {
        const CaseFigures& f = it.value();
        std::printf("  %s\n    %-34s %8.1f\n", qPrintable(it.key()), "launch to first paint", f.firstPaintMs);
        for (const QString& step : f.stepOrder)
            std::printf("    step ends: %-23s %8.1f %5.0f objects\n", qPrintable(step), f.stepMs.value(step),
                        f.stepObjects.value(step));
        std::printf("    %-34s %8.1f\n", "launch to exit", f.exitMs);
    }
    std::printf("Targets: launch to first paint <= 60 ms median with a CUPS server and a default queue.\n");
}

} // namespace

BENCHMARK_CAPTURE(StartupToFirstPaint, CupsServer, Cups::Server)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(StartupToFirstPaint, NoCupsServer, Cups::NoServer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTable();
    return 0;
}
