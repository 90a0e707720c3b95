// The handwriting pad: a freehand move at width 36 with its repaint, the snapshot at a release, placing a full-pad drawing.
#include <benchmark/benchmark.h>

#include "QuietCanvasHost.h"

#include "canvas/CanvasHost.h"
#include "canvas/PicturePlacement.h"
#include "document/Session.h"
#include "document/ToolState.h"
#include "inserts/HandwritingArea.h"
#include "inserts/HandwritingPad.h"
#include "inserts/PictureInsertion.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace tw;

// Measures the handwriting pad at three points: a pointer move with its repaint, the end of a
// stroke, and placing the finished drawing on a page. The first case drives a real pad widget with
// synthetic mouse events and times each move itself. The other two work on a drawing without a
// window, scribbled full beforehand. Each case builds its own PadSession, whose temporary folder
// receives the snapshots, so no case depends on what another left behind.
constexpr int kTpp = 15;

class QuietPadHost : public inserts::HandwritingHost {
public:
    void setCanvasPointer(int) override {}
    QCursor pointerImage(int) const override { return {}; }
    void showHelp(int, QWidget*) override {}
    void closeHelp(QWidget*) override {}
    QWidget* dialogOwner() const override { return nullptr; }
    // Hands out a reference to the member below, so the host must outlive the pad; the case
    // declares it first.
    inserts::PadPlace& handwritingPadPlace() override { return place; }
    inserts::PadPlace place;
};

using bench::QuietCanvasHost;

struct PadSession {
    QTemporaryDir dir;
    platform::SettingsStore settings{dir.path() + QStringLiteral("/Trawell.ini")};
    platform::ScriptedPrompts prompts;
    document::Session session{settings, prompts};

    PadSession()
    {
        session.twipsPerPixelX = kTpp;
        session.twipsPerPixelY = kTpp;
        session.tempFolder = dir.path() + QStringLiteral("/");
        session.programFolder = dir.path() + QStringLiteral("/");
        session.scene.setTwipsPerPixel(kTpp, kTpp);
        session.scene.setPageSizePixels(QSize(11907 / kTpp, 16840 / kTpp));
        session.toolMode = document::Mode::PlaceDrawing;
    }
};

void sendMouse(QWidget* area, QEvent::Type type, QPoint p)
{
    // Follows Qt's convention: a move names no button but reports the left one as held, while a
    // release names the button and reports none held. sendEvent returns after the area has handled
    // the event.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(p), area->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(area, &event);
}

// Counts what the area repaints.
class PaintCounter : public QObject {
public:
    qint64 pixels = 0;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            // This is the bounding rectangle of the painted region, so scattered small updates
            // count as the whole rectangle around them.
            const QRect r = static_cast<QPaintEvent*>(e)->rect();
            pixels += qint64(r.width()) * r.height();
            ++paints;
        }
        // Returning false lets the event go on to the area; otherwise nothing would be painted.
        return false;
    }
};

// The pointer's path of a signature: loops across the pad, a few pixels between moves.
QPoint pathPoint(int i, QSize area)
{
    // The two sines keep the path 40 pixels away from the edges and start it in the centre. On an
    // area of 1061 × 454, x runs from 40 to 1020, and a move covers at most about 17 pixels across
    // and 12 down.
    const double t = i * 0.05;
    const int x = int(area.width() / 2 + (area.width() / 2 - 40) * std::sin(t * 0.7));
    const int y = int(area.height() / 2 + (area.height() / 2 - 40) * std::sin(t * 1.3));
    return {x, y};
}

// A pad scribbled all over in many colours and widths: the worst case for the PNG writer.
void scribble(inserts::HandwritingDrawing& drawing)
{
    // The fixed seed gives the same scribble on repeated runs, which keeps the PNG sizes
    // comparable.
    QRandomGenerator random(7);
    const QSize size = drawing.area().size();
    for (int s = 0; s < 60; ++s) {
        drawing.setPenColour(quint32(random.bounded(0x1000000)));
        // The width carries over from the last stroke, so it must be able to go both ways: stroke
        // 29 uses 31, stroke 30 starts again at 2.
        while (drawing.penWidth() < 2 + s % 30)
            drawing.widthUp();
        while (drawing.penWidth() > 2 + s % 30)
            drawing.widthDown();
        QPoint at(int(random.bounded(size.width())), int(random.bounded(size.height())));
        drawing.press(at, inserts::HandwritingDrawing::Button::Left, false);
        for (int m = 0; m < 40; ++m) {
            // Each step goes up to 40 pixels either way and is clamped, so the stroke stays inside
            // the area.
            at = QPoint(std::clamp(at.x() + int(random.bounded(81)) - 40, 0, size.width() - 1),
                        std::clamp(at.y() + int(random.bounded(81)) - 40, 0, size.height() - 1));
            drawing.move(at);
        }
        drawing.release(at);
    }
}

// One freehand move at width 36: the segment drawn into the pad and the repaint it asks for,
// carried out before the next move. Reports the median move and the pixels repainted per move.
void FreehandMoveAtWidth36(benchmark::State& state)
{
    PadSession page;
    QuietPadHost host;
    inserts::HandwritingPad pad(page.session, host);
    pad.show();
    QElapsedTimer waited;
    waited.start();
    // Qt does not paint a window until it is exposed, so without this wait the moves could be
    // timed with no repaint. It gives up after five seconds.
    while (!(pad.windowHandle() && pad.windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!pad.windowHandle() || !pad.windowHandle()->isExposed()) {
        state.SkipWithError("the pad was not shown");
        return;
    }
    // Raises the pen to its greatest width; widthUp returns false when it can go no further.
    while (pad.drawing().widthUp()) {
    }
    QWidget* area = pad.area();
    const QSize size = area->size();
    QApplication::processEvents();
    PaintCounter counter;
    area->installEventFilter(&counter);
    int i = 0;
    sendMouse(area, QEvent::MouseButtonPress, pathPoint(i, size));
    QApplication::processEvents();
    // Drops what the press painted, so the counters cover the moves alone.
    counter.pixels = 0;
    counter.paints = 0;
    std::vector<double> times;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        sendMouse(area, QEvent::MouseMove, pathPoint(++i, size));
        // Carries out the repaint the move has posted while the timer still runs, without handling
        // other kinds of posted events.
        QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        const qint64 ns = timer.nsecsElapsed();
        times.push_back(double(ns) / 1e6);
        state.SetIterationTime(double(ns) / 1e9);
    }
    sendMouse(area, QEvent::MouseButtonRelease, pathPoint(i, size));
    area->removeEventFilter(&counter);
    std::sort(times.begin(), times.end());
    // With 2,000 moves this is the value at index 1000, the upper of the two middle ones.
    state.counters["median_ms"] = times.empty() ? 0.0 : times[times.size() / 2];
    state.counters["repainted_px_per_move"] = times.empty() ? 0.0 : double(counter.pixels) / double(times.size());
    state.counters["area_px"] = double(size.width()) * size.height();
    state.counters["paints_per_move"] = times.empty() ? 0.0 : double(counter.paints) / double(times.size());
}

// A release on a pad drawn all over: the snapshot of the whole area written as a PNG.
void SnapshotAtReleaseOfAFullPad(benchmark::State& state)
{
    PadSession page;
    inserts::HandwritingDrawing drawing(QSize(15915 / kTpp, 6810 / kTpp), page.session.tempFolder);
    scribble(drawing);
    bool written = true;
    for (auto _ : state) {
        drawing.press({500, 200}, inserts::HandwritingDrawing::Button::Left, false);
        drawing.move({505, 203});
        // The release stands before the && so that it runs even after a failed snapshot; one
        // failure keeps the flag false.
        written = drawing.release({505, 203}).snapshotWritten && written;
    }
    if (!written)
        state.SkipWithError("a snapshot was not written");
    state.counters["png_kB"] =
        double(QFileInfo(drawing.snapshots().path(drawing.snapshots().counter())).size()) / 1e3;
}

// The placing press for a drawing of the whole pad (1061 × 454 pixels) on an A4 page.
void PlaceAFullPadDrawing(benchmark::State& state)
{
    PadSession page;
    QuietCanvasHost host;
    inserts::HandwritingDrawing drawing(QSize(15915 / kTpp, 6810 / kTpp), page.session.tempFolder);
    scribble(drawing);
    const QImage kept = drawing.keptPixels();
    const QSize twips = kept.size() * kTpp;
    for (auto _ : state) {
        inserts::stagePicLabel(page.session, kept, twips);
        page.session.toolMode = document::Mode::PlaceDrawing;
        canvas::placementPress(page.session, host, QPointF(1500, 1500), false);
        // The check and the clearing are left out of the time. Clearing must happen on each pass,
        // since the check expects exactly one figure.
        state.PauseTiming();
        if (page.session.overlay.figures().count() != 1 || page.session.overlay.figures().row(0)[0] != 101) {
            state.SkipWithError("the drawing was not placed");
            break;
        }
        page.session.overlay.clear();
        state.ResumeTiming();
    }
}

} // namespace

// Manual time counts just the interval set in the loop, so storing the samples is not included.
BENCHMARK(FreehandMoveAtWidth36)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2000);
BENCHMARK(SnapshotAtReleaseOfAFullPad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PlaceAFullPadDrawing)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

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
