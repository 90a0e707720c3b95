// The seal window on a 60 mm seal scanned at 600 dpi: one straightening step on the preview, and 保存 of the seal turned by 30 degrees.
#include <benchmark/benchmark.h>

#include "document/Session.h"
#include "document/ToolState.h"
#include "inserts/SealPreparation.h"
#include "inserts/SealSaving.h"
#include "platform/image/ImageSave.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

using namespace tw;

constexpr int kDpi = 600;
constexpr int kSealPixels = 1417; // 60 mm at 600 dpi

// A seal impression on paper as a scanner gives it: slightly uneven paper, a red ring and red
// strokes inside it.
QImage scannedSeal()
{
    QImage scan(kSealPixels, kSealPixels, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < scan.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(scan.scanLine(y));
        for (int x = 0; x < scan.width(); ++x) {
            const int paper = 214 + int(random.bounded(12));
            line[x] = qRgb(paper, paper, paper - 4);
        }
    }
    QPainter painter(&scan);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(190, 40, 40), 60));
    painter.drawEllipse(QRect(100, 100, kSealPixels - 200, kSealPixels - 200));
    painter.setPen(QPen(QColor(200, 50, 45), 45));
    for (int i = 0; i < 4; ++i) {
        painter.drawLine(400 + 160 * i, 350, 420 + 160 * i, 1050);
        painter.drawLine(330, 420 + 160 * i, 1080, 400 + 160 * i);
    }
    painter.end();
    scan.setDotsPerMeterX(23622); // 600 dpi
    scan.setDotsPerMeterY(23622);
    return scan;
}

// A seal window over a private folder whose scanner gives the seal above.
struct SealDesk {
    QTemporaryDir dir;
    platform::SettingsStore settings{dir.path() + QStringLiteral("/Trawell.ini")};
    platform::ScriptedPrompts prompts;
    document::Session session{settings, prompts};
    QImage scan = scannedSeal();
    std::unique_ptr<inserts::SealPreparation> window;

    SealDesk()
    {
        session.tempFolder = dir.path() + QStringLiteral("/");
        session.programFolder = dir.path() + QStringLiteral("/");
        inserts::SealWindowServices services;
        services.scanImage = [this](document::Session& s) {
            return image::saveBmp(s.tempFolder + inserts::kSealScanFileName, scan, kDpi);
        };
        session.toolMode = document::Mode::PlaceSeal;
        window = std::make_unique<inserts::SealPreparation>(session, std::move(services));
        window->open();
    }
    bool scanned() { return window->runScan(); }
};

// The pointer on a circle round the preview's centre, at a whole angle.
QPoint onCircle(int degrees)
{
    const double a = degrees * 3.14159265358979 / 180.0;
    return {1118 + int(std::lround(800 * std::cos(a))), 1118 - int(std::lround(800 * std::sin(a)))};
}

void StraighteningStep(benchmark::State& state)
{
    SealDesk desk;
    if (!desk.scanned()) {
        state.SkipWithError("the seal was not scanned");
        return;
    }
    desk.window->previewPressed(onCircle(0), Qt::LeftButton);
    std::vector<double> steps;
    int degrees = 0;
    for (auto _ : state) {
        degrees = degrees % 300 + 3; // every move turns the seal: the preview is drawn again
        const auto start = std::chrono::steady_clock::now();
        desk.window->previewMoved(onCircle(degrees), Qt::LeftButton);
        benchmark::DoNotOptimize(desk.window->preview().constBits());
        steps.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(steps.begin(), steps.end());
    state.counters["median_ms"] = steps.empty() ? 0.0 : steps[steps.size() / 2];
    state.counters["seal_px"] = desk.window->picStamp().width();
}

void SaveTurnedBy30(benchmark::State& state)
{
    SealDesk desk;
    const QString target = desk.dir.path() + QStringLiteral("/seal.png");
    for (auto _ : state) {
        state.PauseTiming();
        if (!desk.scanned()) {
            state.SkipWithError("the seal was not scanned");
            break;
        }
        desk.window->previewPressed(onCircle(0), Qt::LeftButton);
        desk.window->previewMoved(onCircle(30), Qt::LeftButton);
        desk.window->previewReleased(onCircle(30), Qt::LeftButton);
        if (desk.window->drag().sealAngle != 30) {
            state.SkipWithError("the seal was not turned by 30 degrees");
            break;
        }
        QFile::remove(target);
        desk.prompts.queueFile(target);
        state.ResumeTiming();

        desk.window->save(); // the file dialog's answer to the seal registered and shown

        state.PauseTiming();
        if (!QFile::exists(target) || desk.window->saveEnabled()) {
            state.SkipWithError("the seal was not saved");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["file_kB"] = double(QFile(target).size()) / 1e3;
}

// Only the file written by 保存: the scan read, the contrast step, the turn and the PNG.
void SaveFileOnly(benchmark::State& state)
{
    SealDesk desk;
    if (!desk.scanned()) {
        state.SkipWithError("the seal was not scanned");
        return;
    }
    const QString target = desk.dir.path() + QStringLiteral("/only.png");
    for (auto _ : state) {
        if (inserts::saveScannedSeal(desk.session.tempFolder + inserts::kSealScanFileName, 30, target)
            != inserts::SealSaveStatus::Saved) {
            state.SkipWithError("the seal was not saved");
            break;
        }
    }
}

} // namespace

BENCHMARK(StraighteningStep)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(SaveTurnedBy30)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(SaveFileOnly)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
