// The work of one pointer move while a figure is drawn or moved: the outline is repainted, not the page.
#include <benchmark/benchmark.h>

#include "QuietCanvasHost.h"
#include "SceneRepaints.h"

#include "canvas/CanvasHost.h"
#include "canvas/FigureEditing.h"
#include "canvas/FigureTools.h"
#include "document/Session.h"
#include "platform/FontFaces.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {

using namespace tw;

// Twips per pixel on both axes. The integer division below makes the page of 11907 × 16840 twips
// 793 × 1122 pixels.
constexpr int kTpp = 15;

using QuietHost = bench::QuietCanvasHost;

// A session with an A4 page holding 1,000 boxes and lines, and the areas the scene asks to repaint.
struct DragPage {
    // Members are built in this order and destroyed in reverse: settings needs the folder's path,
    // and session is given settings and prompts.
    QTemporaryDir dir;
    platform::SettingsStore settings{dir.path() + QStringLiteral("/Trawell.ini")};
    platform::ScriptedPrompts prompts;
    document::Session session{settings, prompts};
    QuietHost host;
    bench::SceneRepaints repaints;

    DragPage()
    {
        session.scene.setTwipsPerPixel(kTpp, kTpp);
        session.scene.setPageSizePixels(QSize(11907 / kTpp, 16840 / kTpp));
        for (int k = 0; k < 1000; ++k) {
            // The remainders keep each figure on the page: right edges reach at most 10899 and
            // bottoms 15699. Figure 0 spans (300, 300) to (900, 700).
            const int x = 300 + (k * 37) % 10000, y = 300 + (k * 53) % 15000;
            session.overlay.addFigure({k % 2 ? 4 : 1, x, y, x + 600, y + 400, 1, 0, k % 15, 0, 0});
        }
        session.toolMode = 15;
        session.redrawPage();
        // Listening starts after the full redraw, so what that redraw requests is not charged to
        // the first move.
        repaints.listen(session.scene);
    }

    // Paints what the scene asked for, as the canvas would.
    qint64 paintRequested(QImage& screen) { return repaints.paint(screen, session.scene); }
};

void MoveFigureDragBench(benchmark::State& state)
{
    DragPage page;
    QImage screen(page.session.scene.pageSizePixels(), QImage::Format_RGB32);
    // This point is halfway down the left edge of figure 0. The press stays outside the timed
    // loop, but areas it requests are painted with the first move.
    canvas::moveModePress(page.session, page.host, QPointF(300, 500), false, false);
    qint64 pixels = 0, moves = 0;
    int step = 0;
    for (auto _ : state) {
        // Each step moves the pointer 15 twips, one pixel, on both axes. It jumps back in y after
        // 150 moves and in x after 200.
        const QPointF p(3000 + (step % 200) * 15, 4000 + (step % 150) * 15);
        ++step;
        canvas::moveModeDrag(page.session, p);
        pixels += page.paintRequested(screen);
        ++moves;
    }
    const double pagePixels = double(screen.width()) * screen.height();
    state.counters["repainted_px_per_move"] = double(pixels) / double(moves);
    // Overlapping areas count once for each request. On 793 × 1122 = 889,746 pixels, about 8,900
    // per move gives 1 %.
    state.counters["share_of_page_%"] = 100.0 * double(pixels) / double(moves) / pagePixels;
}

void DrawFigureDragBench(benchmark::State& state)
{
    DragPage page;
    QImage screen(page.session.scene.pageSizePixels(), QImage::Format_RGB32);
    // Replaces the mode set by DragPage, and must come before the press.
    page.session.toolMode = 4;
    canvas::figurePress(page.session, page.host, QPointF(1500, 1500), false);
    qint64 pixels = 0, moves = 0;
    int step = 0;
    for (auto _ : state) {
        // The pointer stays right of and below the press point, 1500 to 5985 twips away in x and
        // 1500 to 4485 in y, so the counters average over many outline sizes.
        const QPointF p(3000 + (step % 300) * 15, 3000 + (step % 200) * 15);
        ++step;
        canvas::figureDragMove(page.session, page.host, p, false, false);
        pixels += page.paintRequested(screen);
        ++moves;
    }
    const double pagePixels = double(screen.width()) * screen.height();
    state.counters["repainted_px_per_move"] = double(pixels) / double(moves);
    state.counters["share_of_page_%"] = 100.0 * double(pixels) / double(moves) / pagePixels;
}

} // namespace

BENCHMARK(MoveFigureDragBench)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(DrawFigureDragBench)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    // Must precede QApplication, which picks its platform plugin on construction. A value already
    // set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::registerFaceSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
