// Figure rows whose numbers reach the 32-bit limits, drawn on an A4 print bitmap (3176 × 4492, the
// print job's first scale): the time of one row of each kind. A row's work is bounded by the part
// of it on the page, whatever its numbers.
#include <benchmark/benchmark.h>

#include "overlay/FigureTable.h"
#include "render/FigureRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <limits>

namespace {

using namespace tw;

constexpr qint32 kBig = std::numeric_limits<qint32>::max() - 1000;

QImage& bitmap()
{
    static QImage page = [] {
        QImage image(3176, 4492, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }();
    return page;
}

// Rows from near −INT_MAX to near INT_MAX in twips (beyond 16 bits in pixels: a hatch of that box
// draws nothing), and rows the size of a 16-bit hatch round the page (the most a hatch can run).
void BM_HugeRow(benchmark::State& state)
{
    const qint32 kind = qint32(state.range(0));
    const bool sixteenBit = state.range(1) != 0;
    const qint32 far = sixteenBit ? 32000 * 4 : kBig;
    const overlay::FigureRow row{kind, -far, -far, far, far, 1, 1, 0, 255, 255};
    const render::TargetScale scale{4, 4};
    QPainter painter(&bitmap());
    for (auto _ : state)
        render::RenderFigureRow(painter, render::DrawTarget::Print, row, scale, {});
    painter.end();
}
BENCHMARK(BM_HugeRow)
    ->ArgsProduct({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14}, {0, 1}})
    ->ArgNames({"kind", "hatch16"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2);

} // namespace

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
