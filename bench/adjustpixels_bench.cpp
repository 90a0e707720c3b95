// Form image adjustment: AdjustPixels on a 300-dpi A4 page (2480 × 3508), the copies around it,
// the turn within the page's pixel size, and one slider step on the dialog's preview.
#include <benchmark/benchmark.h>

#include "formimage/FormImageTurn.h"
#include "formimage/PixelAdjustment.h"

#include <QGuiApplication>

namespace {

using namespace tw::formimage;

const QSize kA4At300(2480, 3508);
// The portrait preview: 5954 × 8170 twips at 15 twips per pixel.
const QSize kPreview(397, 545);

// A page with every byte value in every channel, so no lookup is cheaper than another.
QImage makePage(QSize size)
{
    QImage page(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(page.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = qRgb((x * 7 + y) & 255, (y * 3 + x / 5) & 255, (x ^ y) & 255);
    }
    return page;
}

void AdjustPixelsA4Bench(benchmark::State& state)
{
    PixelArray pixels = ReadPixels(makePage(kA4At300));
    const int contrast = int(state.range(0));
    for (auto _ : state) {
        AdjustPixels(pixels, contrast, 10);
        benchmark::DoNotOptimize(pixels.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * qint64(pixels.width) * pixels.height);
}

void ReadPixelsA4Bench(benchmark::State& state)
{
    const QImage page = makePage(kA4At300);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadPixels(page).pixels.data());
}

void WritePixelsA4Bench(benchmark::State& state)
{
    const PixelArray pixels = ReadPixels(makePage(kA4At300));
    for (auto _ : state)
        benchmark::DoNotOptimize(WritePixels(pixels).constBits());
}

void TurnA4OneDegreeBench(benchmark::State& state)
{
    const QImage page = makePage(kA4At300);
    for (auto _ : state)
        benchmark::DoNotOptimize(turnWithinSize(page, 100).constBits());
}

// What a slider change costs before the preview is painted: copy, adjust, back to an image, turn 1°.
void PreviewSliderStepBench(benchmark::State& state)
{
    const PixelArray previewPixels = ReadPixels(makePage(kPreview));
    for (auto _ : state) {
        PixelArray copy = previewPixels;
        AdjustPixels(copy, 40, -20);
        benchmark::DoNotOptimize(turnWithinSize(WritePixels(copy), 100).constBits());
    }
}

} // namespace

BENCHMARK(AdjustPixelsA4Bench)->Arg(70)->Arg(-50)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(ReadPixelsA4Bench)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(WritePixelsA4Bench)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(TurnA4OneDegreeBench)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PreviewSliderStepBench)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
