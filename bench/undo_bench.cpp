// The undo history on the rendering benchmarks' page (1,000 rows, 200 texts, 20 rotated): 元に戻す and
// やり直し of every kind of step, each made once by the real operations and then taken back and brought
// again in turn (the longest single one is reported); one AllMove step; and what 100 steps cost in
// memory on a 60 MB overlay (the pictures stay in the picture store, shared, never in a step).
#include <benchmark/benchmark.h>

#include "QuietCanvasHost.h"

#include "BenchOverlay.h"
#include "canvas/CanvasHost.h"
#include "canvas/FigureEditing.h"
#include "canvas/FigureTools.h"
#include "canvas/RotationCommands.h"
#include "canvas/TextElementEvents.h"
#include "canvas/TextEntryCommands.h"
#include "canvas/TextItems.h"
#include "canvas/TextTool.h"
#include "canvas/Undo.h"
#include "document/AllMove.h"
#include "document/DocumentCommands.h"
#include "document/Session.h"
#include "document/StepNames.h"
#include "document/ToolState.h"
#include "platform/FontFaces.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>

namespace {

using namespace tw;
namespace Action = document::Action;
namespace Mode = document::Mode;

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
    // The first unrotated text.
    int plainItem() const
    {
        for (int i = 0; i < session.overlay.textCount(); ++i) {
            if (session.overlay.rotation(i) == 0)
                return i;
        }
        return 0;
    }
    QPointF topLeftOf(int i) const { return {session.overlay.text(i).left, session.overlay.text(i).top}; }
};

// The edits, each made by the operations a user's input reaches.
struct Edit {
    const char* name;
    qint16 mode;
    quint8 code;
    std::function<void(UndoPage&)> make;
};

const QList<Edit>& edits()
{
    static const QList<Edit> list{
        {"NewText", Mode::Text, Action::NewText,
         [](UndoPage& p) {
             canvas::textToolPress(p.session, p.host, QPointF(6000, 9000), false);
             canvas::entryOk(p.session, QStringLiteral("新しく入力した文字"), QRect(0, 0, 10980, 3180));
         }},
        {"MovedLabel", Mode::Text, Action::MoveLabel,
         [](UndoPage& p) {
             const int i = p.plainItem();
             const QPointF at = p.topLeftOf(i);
             canvas::textElementPress(p.session, p.host, {i, true}, QPointF(5, 5), Qt::LeftButton, false);
             canvas::textElementMove(p.session, p.host, {i, true}, at + QPointF(605, 605), true);
             canvas::textElementRelease(p.session, {i, true});
         }},
        {"ChangedText", Mode::Text, Action::ChangeText,
         [](UndoPage& p) {
             const int i = p.plainItem();
             canvas::textElementDoubleClick(p.session, p.host, {i, true});
             canvas::entryOk(p.session, QStringLiteral("書き換えた文字"), QRect(0, 0, 10980, 3180));
         }},
        {"DeletedText", Mode::DeleteItems, Action::DeleteText,
         [](UndoPage& p) { canvas::DeleteTextItem(p.session, p.plainItem(), true); }},
        {"Rotation", Mode::Text, Action::Rotation,
         [](UndoPage& p) {
             const qint16 i = qint16(p.plainItem());
             document::TextSnapshot before = canvas::snapshotOf(p.session, i, true);
             if (canvas::RotateLeft90(p.session.renderer, i))
                 canvas::recordTextStep(p.session, Action::Rotation, document::StepName::RotateText, before);
         }},
        {"NewBox", qint16(4), Action::NewFigure,
         [](UndoPage& p) {
             canvas::figurePress(p.session, p.host, QPointF(5000, 8000), false);
             canvas::figureDragMove(p.session, p.host, QPointF(5000 + kBoxSide, 8000 + kBoxSide), false, false);
             canvas::canvasRelease(p.session, p.host, QPointF(5000 + kBoxSide, 8000 + kBoxSide), false);
         }},
        {"MovedBox", Mode::MoveFigures, Action::MoveFigure,
         [](UndoPage& p) {
             p.addBox();
             const QPointF grab(5000 + kBoxSide / 2, 8000 + kBoxSide);
             canvas::moveModePress(p.session, p.host, grab, false, false);
             canvas::moveModeRelease(p.session, p.host, grab + QPointF(567, 567));
         }},
        {"DeletedBox", Mode::DeleteItems, Action::DeleteFigure,
         [](UndoPage& p) {
             p.addBox();
             canvas::deleteModePress(p.session, p.host, QPointF(5000 + kBoxSide / 2, 8000), false);
         }},
        {"GroupNudged", Mode::Text, Action::GroupMove,
         [](UndoPage& p) {
             for (int i : p.rotatedItems)
                 canvas::textElementPress(p.session, p.host, {i, false}, QPointF(5, 5), Qt::LeftButton, true);
             canvas::nudgeSelection(p.session, 1, 1);
         }},
        {"RotatedCopies", Mode::Text, Action::GroupCopy,
         [](UndoPage& p) {
             for (int i : p.rotatedItems)
                 canvas::textElementPress(p.session, p.host, {i, false}, QPointF(5, 5), Qt::LeftButton, true);
             const render::RotatedImageElement& anchor = p.session.scene.rotatedImage(p.rotatedItems.last());
             canvas::groupDrop(p.session, QPointF(anchor.left + 5 + 600, anchor.top + 5 + 600), std::nullopt);
         }},
        {"AllMove", Mode::MoveAll, Action::AllMove,
         [](UndoPage& p) { document::AllMove(p.session, document::MoveDirection::Right); }},
    };
    return list;
}

// Undo and redo of the step in turn, each timed alone; the counter max_ms is the longest one.
void UndoRedoStepBench(benchmark::State& state)
{
    const Edit& edit = edits().at(int(state.range(0)));
    state.SetLabel(edit.name);
    UndoPage page;
    page.enterTool(edit.mode);
    edit.make(page);
    if (page.session.history.lastAction() != edit.code) {
        state.SkipWithError("the edit did not record its step");
        return;
    }
    double longest = 0;
    bool undoing = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool acted = undoing ? canvas::Undo(page.session, page.host) : canvas::Redo(page.session, page.host);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (!acted) {
            state.SkipWithError("the step could not be acted on");
            return;
        }
        undoing = !undoing;
        benchmark::DoNotOptimize(page.session.scene.drawing().constBits());
        state.SetIterationTime(took.count());
        longest = std::max(longest, took.count() * 1000.0);
    }
    state.counters["max_ms"] = longest;
}

// One step of the move-all palette, alternately right and left (each recorded as a step).
void AllMoveStepBench(benchmark::State& state)
{
    UndoPage page;
    page.enterTool(Mode::MoveAll);
    int step = 0;
    for (auto _ : state) {
        document::AllMove(page.session, step++ % 2 ? document::MoveDirection::Left : document::MoveDirection::Right);
        benchmark::DoNotOptimize(page.session.scene.drawing().constBits());
    }
}

// Bytes a text holds of its own: nothing when its data is shared (with the overlay or another step).
qint64 ownBytes(const QString& s)
{
    return s.isDetached() ? qint64(s.capacity() + 1) * 2 + 16 : 0;
}
qint64 ownBytes(const overlay::TextItem& t) { return ownBytes(t.caption) + ownBytes(t.fontName); }
qint64 ownBytes(const document::TextSnapshot& s) { return ownBytes(s.text); }

// What the history holds beyond the overlay: each step, its name and the records' own heap.
qint64 historyBytes(const document::UndoHistory& history)
{
    qint64 bytes = 0;
    for (int i = 0; i < history.count(); ++i) {
        const document::UndoStep& step = history.step(i);
        const document::UndoRecords& r = step.records;
        bytes += qint64(sizeof(document::UndoStep)) + ownBytes(step.name) + ownBytes(step.joinKey);
        bytes += ownBytes(r.textSnapshot) + ownBytes(r.redoText) + ownBytes(r.readoutMemory.firstPoint)
            + ownBytes(r.readoutMemory.endPoint);
        bytes += r.groupSnapshot.capacity() * qint64(sizeof(document::ElementPlace));
        bytes += r.copyRecords.capacity() * qint64(sizeof(document::TextSnapshot));
        for (const document::TextSnapshot& copy : r.copyRecords)
            bytes += ownBytes(copy);
        bytes += r.allMove.textValues.capacity() * qint64(sizeof(float))
            + r.allMove.textNumbers.capacity() * qint64(sizeof(qint16))
            + r.allMove.imageValues.capacity() * qint64(sizeof(QPair<int, float>));
    }
    return bytes;
}

// 100 steps on a 60 MB overlay (the page above and fifteen placed pictures of 1000 × 1000): every
// kind of edit in turn, eleven placements of those pictures among them. Reported: the history's own
// bytes, the overlay's picture bytes (held once, by the picture store) and whether any step holds a
// picture.
void HistoryOf100StepsBench(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        UndoPage page;
        qint64 pictureBytes = 0;
        for (int k = 0; k < 15; ++k) {
            QImage picture = bench::makePicture(1000, 1000, qRgb(255, 255, 255), k);
            pictureBytes += picture.sizeInBytes();
            const qint16 index = page.session.overlay.pictures().add(picture);
            page.session.overlay.addFigure({12, 600 * k, 600, 600 * k + 15000, 15600, 0, index, 0, 0, 0});
        }
        state.ResumeTiming();
        for (int n = 0; page.session.history.count() < 100; ++n) {
            const Edit& edit = edits().at(n % edits().size());
            page.enterTool(edit.mode);
            edit.make(page);
            if (page.session.overlay.selection().count() > 0)
                document::DeselectAll(page.session);
        }
        state.PauseTiming();
        state.counters["steps"] = page.session.history.count();
        state.counters["history_KB"] = double(historyBytes(page.session.history)) / 1024.0;
        state.counters["per_step_B"] = double(historyBytes(page.session.history)) / page.session.history.count();
        state.counters["overlay_picture_MB"] = double(pictureBytes) / 1e6;
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(UndoRedoStepBench)->DenseRange(0, 10)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(AllMoveStepBench)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(HistoryOf100StepsBench)->Unit(benchmark::kMillisecond)->Iterations(1);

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
