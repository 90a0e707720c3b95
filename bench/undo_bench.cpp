// 元に戻す and the move-all step on the rendering benchmarks' page (1,000 rows, 200 texts, 20 rotated):
// the undo and redo of a deleted and of a moved 2 cm box, of 20 rotated copies, one AllMove step.
#include <benchmark/benchmark.h>

#include "QuietCanvasHost.h"

#include "BenchOverlay.h"
#include "canvas/CanvasHost.h"
#include "canvas/FigureEditing.h"
#include "canvas/TextElementEvents.h"
#include "canvas/Undo.h"
#include "document/AllMove.h"
#include "document/Session.h"
#include "document/ToolState.h"
#include "platform/FontFaces.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace tw;

constexpr int kTpp = bench::kBenchTwipsPerPixel;
constexpr qint32 kBoxSide = 1134; // 2 cm

using QuietHost = bench::QuietCanvasHost;

// The rendering benchmarks' page in a session: a form image, 1,000 figure rows of mixed kinds
// (20 of them pictures) and 200 texts (20 rotated).
struct UndoPage {
    QTemporaryDir dir;
    platform::SettingsStore settings{dir.path() + QStringLiteral("/Trawell.ini")};
    platform::ScriptedPrompts prompts;
    document::Session session{settings, prompts};
    QuietHost host;
    QList<int> rotatedItems;

    UndoPage()
    {
        session.twipsPerPixelX = session.twipsPerPixelY = kTpp;
        render::PageScene& scene = session.scene;
        scene.setTwipsPerPixel(kTpp, kTpp);
        scene.setPageSizePixels(QSize(11907 / kTpp, 16840 / kTpp + 1));
        QImage form(scene.pageSizePixels(), QImage::Format_RGB32);
        form.fill(QColor(250, 250, 245));
        {
            QPainter p(&form);
            p.setPen(QColor(120, 120, 120));
            for (int y = 40; y < form.height(); y += 30)
                p.drawLine(40, y, form.width() - 40, y);
        }
        scene.setBackground(form);
        session.formImage.present = true;

        overlay::Overlay& overlay = session.overlay;
        bench::fillBenchOverlay(overlay);
        for (int number = 0; number < overlay.textCount(); ++number) {
            if (overlay.textRotation()[number] != 0)
                rotatedItems << number;
        }
    }

    // The page as the tool shows it: texts live in the text tools, burnt in elsewhere.
    void enterTool(qint16 mode)
    {
        session.toolMode = mode;
        session.redrawPage();
    }

    // A 2 cm box in the middle of the page, as the last row.
    void addBox()
    {
        session.overlay.addFigure({4, 5000, 8000, 5000 + kBoxSide, 8000 + kBoxSide, 2, 0, 12, 0, 0});
        session.renderer.PartialErase3(5000, 8000, 5000 + kBoxSide, 8000 + kBoxSide);
    }
};

// Times the undo alone; each pass takes the edit back or redoes it, in turn.
void timeUndo(benchmark::State& state, UndoPage& page, quint8 expectFirst)
{
    if (page.session.history.lastAction() != expectFirst) {
        state.SkipWithError("the edit did not record its code");
        return;
    }
    for (auto _ : state) {
        canvas::Undo(page.session, page.host);
        benchmark::DoNotOptimize(page.session.scene.drawing().constBits());
    }
}

// The box deleted with the erase tool (7), then brought back and deleted again (77, 7 …).
void UndoDeletedBoxBench(benchmark::State& state)
{
    UndoPage page;
    page.addBox();
    page.enterTool(document::Mode::DeleteItems);
    canvas::deleteModePress(page.session, page.host, QPointF(5000 + kBoxSide / 2, 8000), false);
    timeUndo(state, page, document::Action::DeleteFigure);
}

// The box dragged 1 cm to the right and down in move mode (6), then moved back and again (66, 6 …).
void UndoMovedBoxBench(benchmark::State& state)
{
    UndoPage page;
    page.addBox();
    page.enterTool(document::Mode::MoveFigures);
    const QPointF grab(5000 + kBoxSide / 2, 8000 + kBoxSide);
    canvas::moveModePress(page.session, page.host, grab, false, false);
    canvas::moveModeRelease(page.session, page.host, grab + QPointF(567, 567));
    timeUndo(state, page, document::Action::MoveFigure);
}

// The 20 rotated items copied by a Ctrl drag in the text tool (201), the copies taken away and
// appended again (211, 201 …).
void UndoRotatedCopiesBench(benchmark::State& state)
{
    UndoPage page;
    page.enterTool(document::Mode::Text);
    for (int i : page.rotatedItems)
        canvas::textElementPress(page.session, page.host, {i, false}, QPointF(5, 5), Qt::LeftButton, true);
    const render::RotatedImageElement& anchor = page.session.scene.rotatedImage(page.rotatedItems.last());
    canvas::groupDrop(page.session, QPointF(anchor.left + 5 + 600, anchor.top + 5 + 600), std::nullopt);
    state.counters["copies"] = double(page.session.history.stepToUndo().records.copyRecords.size());
    timeUndo(state, page, document::Action::GroupCopy);
}

// One step of the move-all palette, alternately right and left.
void AllMoveStepBench(benchmark::State& state)
{
    UndoPage page;
    page.enterTool(document::Mode::MoveAll);
    int step = 0;
    for (auto _ : state) {
        document::AllMove(page.session, step++ % 2 ? document::MoveDirection::Left : document::MoveDirection::Right);
        benchmark::DoNotOptimize(page.session.scene.drawing().constBits());
    }
}

} // namespace

BENCHMARK(UndoDeletedBoxBench)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(UndoMovedBoxBench)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(UndoRotatedCopiesBench)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(AllMoveStepBench)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::registerFaceSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
