// A page of 200 texts redrawn horizontal, vertical (縦書き) and boxed (文字枠): what the writing costs.
#include <benchmark/benchmark.h>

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

constexpr int kTpp = 15;
const QSize kPageTwips(11907, 16840);

enum Writing { Horizontal, Vertical, HorizontalDigits, Boxed };

// 200 texts in a grid of 10 × 20, all set the same way: an address (horizontal or vertical) or a
// postcode (plain or in 5.0 mm × 7 boxes).
struct Page {
    overlay::Overlay overlay;
    render::PageScene scene;
    qint16 toolMode = 0;
    bool formImagePresent = false;
    int tppX = kTpp;
    int tppY = kTpp;
    render::PageRenderer renderer{overlay, scene, {toolMode, formImagePresent, tppX, tppY}};
    QImage shown;

    explicit Page(Writing writing)
    {
        scene.setTwipsPerPixel(kTpp, kTpp);
        scene.setPageSizePixels(QSize(kPageTwips.width() / kTpp, kPageTwips.height() / kTpp + 1));
        shown = QImage(scene.pageSizePixels(), QImage::Format_RGB32);
        for (int i = 0; i < 200; ++i) {
            overlay::TextItem item;
            const bool address = writing == Horizontal || writing == Vertical;
            item.caption = address ? QStringLiteral("東京都千代田区一ー二（本社）") : QStringLiteral("1234567");
            item.caption += QString::number(i % 10);
            item.fontName = i % 2 ? QStringLiteral("ＭＳ 明朝") : QStringLiteral("ＭＳ ゴシック");
            item.fontSize = 10.5f;
            item.left = float(300 + (i % 10) * 1130);
            item.top = float(300 + (i / 10) * 820);
            item.writing.vertical = writing == Vertical;
            if (writing == Boxed)
                item.writing = {false, 40, 8};
            overlay.addText(item);
        }
    }
};

Page& page(Writing writing)
{
    static std::unique_ptr<Page> pages[4];
    if (!pages[writing])
        pages[writing] = std::make_unique<Page>(writing);
    return *pages[writing];
}

// The whole page redrawn as the canvas shows it: the drawing layer erased and rebuilt, then painted
// with its live labels (tool 0) or with the texts burnt in (tool 1).
void RedrawBench(benchmark::State& state)
{
    Page& p = page(Writing(state.range(0)));
    p.toolMode = qint16(state.range(1));
    p.scene.eraseDrawing();
    p.renderer.AfterForm(); // sizes measured, layouts made once, as after any earlier redraw
    for (auto _ : state) {
        p.scene.eraseDrawing();
        p.renderer.AfterForm();
        QPainter painter(&p.shown);
        render::paintScene(painter, p.scene, p.shown.rect());
        painter.end();
        benchmark::DoNotOptimize(p.shown.constBits());
    }
}

} // namespace

BENCHMARK(RedrawBench)
    ->ArgNames({"writing", "tool"})
    ->ArgsProduct({{Horizontal, Vertical, HorizontalDigits, Boxed}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    platform::registerFaceSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
