// Page rendering: full redraw, partial erase and rotated text on an A4 page at 15 twips per pixel.
#include <benchmark/benchmark.h>

#include "BenchOverlay.h"
#include "overlay/Overlay.h"
#include "platform/FontFaces.h"
#include "render/PageCanvas.h"
#include "render/PageRenderer.h"
#include "render/PageScene.h"

#include <QGuiApplication>
#include <QPainter>

#include <memory>

namespace {

using namespace tw;

constexpr int kTpp = bench::kBenchTwipsPerPixel;
const QSize kPageTwips(11907, 16840);

// The page: a form image, 1,000 figure rows of mixed kinds (20 of them pictures) and 200 texts
// (20 rotated).
struct Page {
    overlay::Overlay overlay;
    render::PageScene scene;
    qint16 toolMode = 0;
    bool formImagePresent = true;
    int tppX = kTpp;
    int tppY = kTpp;
    render::PageRenderer renderer{overlay, scene, {toolMode, formImagePresent, tppX, tppY}};

    Page()
    {
        scene.setTwipsPerPixel(kTpp, kTpp);
        scene.setPageSizePixels(QSize(kPageTwips.width() / kTpp, kPageTwips.height() / kTpp + 1));
        QImage form(scene.pageSizePixels(), QImage::Format_RGB32);
        form.fill(QColor(250, 250, 245));
        {
            QPainter p(&form);
            p.setPen(QColor(120, 120, 120));
            for (int y = 40; y < form.height(); y += 30)
                p.drawLine(40, y, form.width() - 40, y);
        }
        scene.setBackground(form);

        bench::fillBenchOverlay(overlay);
    }
};

Page& page()
{
    static std::unique_ptr<Page> instance;
    if (!instance) {
        instance = std::make_unique<Page>();
        if (!qEnvironmentVariableIsEmpty("TW_RENDER_BENCH_PNG")) {
            instance->renderer.AfterForm();
            QImage shown(instance->scene.pageSizePixels(), QImage::Format_RGB32);
            QPainter painter(&shown);
            render::paintScene(painter, instance->scene, shown.rect());
            painter.end();
            shown.save(qEnvironmentVariable("TW_RENDER_BENCH_PNG"));
        }
    }
    return *instance;
}

void forgetRotatedPictures(Page& p)
{
    for (int number : p.scene.rotatedImageNumbers())
        p.scene.rotatedImage(number).pictureKey.clear();
}

// Full redraw as after erasing the drawing layer; rotated pictures rebuilt only when changed.
void AfterFormBench(benchmark::State& state)
{
    Page& p = page();
    p.toolMode = qint16(state.range(0));
    p.renderer.AfterForm(); // warm the rotated pictures
    for (auto _ : state) {
        p.scene.eraseDrawing();
        p.renderer.AfterForm();
        benchmark::DoNotOptimize(p.scene.drawing().constBits());
    }
    p.toolMode = 0;
}

// The figure rows alone.
void AfterForm2Bench(benchmark::State& state)
{
    Page& p = page();
    for (auto _ : state) {
        p.scene.eraseDrawing();
        p.renderer.AfterForm2();
        benchmark::DoNotOptimize(p.scene.drawing().constBits());
    }
}

// Full redraw of figure rows never drawn before, as after opening a page or moving every row:
// nothing learnt by earlier redraws (wide outlines are stroked, not filled).
void AfterFormFirstTimeBench(benchmark::State& state)
{
    Page& p = page();
    p.toolMode = 0;
    p.renderer.AfterForm(); // the rotated pictures and label sizes, as in AfterFormBench
    for (auto _ : state) {
        render::PageRenderer fresh(p.overlay, p.scene, {p.toolMode, p.formImagePresent, p.tppX, p.tppY});
        p.scene.eraseDrawing();
        fresh.AfterForm();
        benchmark::DoNotOptimize(p.scene.drawing().constBits());
    }
}

// Full redraw with every rotated picture drawn again.
void AfterFormColdRotationsBench(benchmark::State& state)
{
    Page& p = page();
    p.toolMode = 0;
    for (auto _ : state) {
        forgetRotatedPictures(p);
        p.scene.eraseDrawing();
        p.renderer.AfterForm();
        benchmark::DoNotOptimize(p.scene.drawing().constBits());
    }
}

// Repairs a 2 cm square (1134 twips) in the middle of the page.
void PartialErase3Bench(benchmark::State& state)
{
    Page& p = page();
    p.toolMode = qint16(state.range(0));
    p.scene.eraseDrawing();
    p.renderer.AfterForm();
    const qint32 x = 5000, y = 8000, side = 1134;
    for (auto _ : state) {
        p.renderer.PartialErase3(x, y, x + side, y + side);
        benchmark::DoNotOptimize(p.scene.drawing().constBits());
    }
    p.toolMode = 0;
}

// Rebuilds the picture of a 40-character item at an angle.
void RotateText3Bench(benchmark::State& state)
{
    Page& p = page();
    p.toolMode = 0;
    overlay::TextItem item;
    item.caption = QStringLiteral("回転する文字列の長さを四十文字にするための見本の文章ですＡＢＣＤ１２３４５６７８");
    item.caption = item.caption.left(40);
    item.fontName = QStringLiteral("ＭＳ 明朝");
    item.fontSize = 12.0f;
    item.left = 3000;
    item.top = 9000;
    static qint16 number = -1;
    if (number < 0)
        number = p.overlay.addText(item);
    const qint16 angle = qint16(state.range(0));
    for (auto _ : state) {
        p.scene.rotatedImage(number).pictureKey.clear(); // draw it for real every time
        p.renderer.RotateText3(number, angle);
        benchmark::DoNotOptimize(p.scene.rotatedImage(number).picture.constBits());
    }
    state.counters["characters"] = double(item.caption.size());
}

} // namespace

BENCHMARK(AfterFormBench)->Arg(0)->Arg(15)->Unit(benchmark::kMillisecond)->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(AfterForm2Bench)->Unit(benchmark::kMillisecond)->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(AfterFormFirstTimeBench)->Unit(benchmark::kMillisecond)->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(AfterFormColdRotationsBench)->Unit(benchmark::kMillisecond)->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(PartialErase3Bench)->Arg(0)->Arg(15)->Unit(benchmark::kMillisecond)->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(RotateText3Bench)->Arg(30)->Arg(90)->Unit(benchmark::kMillisecond)->Repetitions(7)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    platform::registerFaceSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
