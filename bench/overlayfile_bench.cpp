// Overlay file speed: saving and opening 500 texts, 2,000 figure rows and 20 pictures of 1,000 × 1,000 pixels.
#include "overlay/Overlay.h"
#include "overlay/file/OverlayFile.h"
#include "platform/FontFaces.h"
#include "render/PageRenderer.h"
#include "render/PageScene.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

using namespace tw::overlay;
using namespace tw::overlay::file;

namespace {

constexpr int kTexts = 500;
constexpr int kRows = 2000;
constexpr int kPictures = 20;
constexpr int kPictureSide = 1000; // pixels

Overlay makeOverlay()
{
    Overlay overlay;
    for (int i = 0; i < kTexts; ++i) {
        TextItem item;
        item.caption = QStringLiteral("請求書 第%1号\r\n株式会社トレースウェル 御中").arg(i);
        item.fontName = QStringLiteral("ＭＳ 明朝");
        item.fontSize = 10.5f + i % 5;
        item.bold = i % 3 == 0;
        item.left = float(100 + (i * 37) % 11000);
        item.top = float(100 + (i * 53) % 16000);
        overlay.addText(item);
        overlay.textRotation()[i] = i % 10 == 0 ? 90 : 0;
    }
    for (int p = 0; p < kPictures; ++p) {
        QImage picture(kPictureSide, kPictureSide, QImage::Format_RGB32);
        for (int y = 0; y < kPictureSide; ++y) {
            auto* line = reinterpret_cast<quint32*>(picture.scanLine(y));
            for (int x = 0; x < kPictureSide; ++x)
                line[x] = 0xFF000000u | quint32((x * 7 + p) & 0xFF) << 16 | quint32((y * 3) & 0xFF) << 8 | quint32((x + y) & 0xFF);
        }
        overlay.pictures().add(picture);
    }
    for (int r = 0; r < kRows; ++r) {
        if (r < kPictures)
            overlay.addFigure(FigureRow{FigureKind::Picture, 500 * r, 500, 500 * r + 15000, 15500, 0, r, 0, 0, 0});
        else
            overlay.addFigure(FigureRow{1 + r % 10, r, r * 2, r + 900, r * 2 + 700, 1 + r % 4, r % 5, r % 16, 0, 0});
    }
    return overlay;
}

struct Fixture {
    QTemporaryDir dir;
    Overlay overlay = makeOverlay();
    QString path = dir.path() + QStringLiteral("/bench.twl");
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// What the save command does after its dialog: take the data, look for texts it cannot hold, write.
void SaveOverlayFile(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        const OverlayData data = takeFromOverlay(f.overlay);
        benchmark::DoNotOptimize(textsNotInCodePage932(data));
        const SaveResult result = saveOverlayFile(f.path, data);
        if (!result.ok)
            state.SkipWithError("save failed");
    }
    state.counters["MB"] = double(QFileInfo(f.path).size()) / 1e6;
}

// What opening does before the page rebuild: read and parse the file, fill the overlay.
void OpenOverlayFile(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!QFileInfo::exists(f.path) && !saveOverlayFile(f.path, takeFromOverlay(f.overlay)).ok) {
        state.SkipWithError("could not write the file to open");
        return;
    }
    for (auto _ : state) {
        ReadResult result = readOverlayFile(f.path);
        if (!result.complete || result.data.pictures.size() != kPictures)
            state.SkipWithError("file did not read back whole");
        Overlay opened;
        applyToOverlay(result.data, opened);
        benchmark::DoNotOptimize(opened.pictures().count());
    }
}

// Opening as the program does it: read and parse the file, fill the overlay, then rebuild the A4
// page at 15 twips per pixel (figures, pictures and the texts as live labels of the text tool).
void OpenAndRebuildPage(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!QFileInfo::exists(f.path) && !saveOverlayFile(f.path, takeFromOverlay(f.overlay)).ok) {
        state.SkipWithError("could not write the file to open");
        return;
    }
    for (auto _ : state) {
        Overlay opened;
        tw::render::PageScene scene;
        qint16 toolMode = 0;
        bool formImagePresent = false;
        int tpp = 15;
        tw::render::PageRenderer renderer(opened, scene, {toolMode, formImagePresent, tpp, tpp});
        scene.setTwipsPerPixel(tpp, tpp);
        scene.setPageSizePixels(QSize(11907 / tpp, 16840 / tpp));
        ReadResult result = readOverlayFile(f.path);
        if (!result.complete || result.data.pictures.size() != kPictures)
            state.SkipWithError("file did not read back whole");
        applyToOverlay(result.data, opened);
        scene.eraseDrawing();
        renderer.AfterForm();
        benchmark::DoNotOptimize(scene.drawing().constBits());
    }
}

// Parsing alone, from bytes already in memory.
void ParseOverlayBytes(benchmark::State& state)
{
    Fixture& f = fixture();
    const QByteArray bytes = encodeOverlay(takeFromOverlay(f.overlay));
    for (auto _ : state)
        benchmark::DoNotOptimize(readBinaryOverlay(bytes).complete);
}

// The floor under opening on this machine: allocating the 20 pictures and writing every pixel once,
// which any reader must do. Page faults dominate it on virtual machines.
void AllocatePictures(benchmark::State& state)
{
    for (auto _ : state) {
        QList<QImage> pictures;
        for (int p = 0; p < kPictures; ++p) {
            QImage picture(kPictureSide, kPictureSide, QImage::Format_RGB32);
            picture.fill(0xFFFFFFFFu);
            pictures.append(picture);
        }
        benchmark::DoNotOptimize(pictures.constData());
    }
}

} // namespace

BENCHMARK(AllocatePictures)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(SaveOverlayFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(OpenOverlayFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(OpenAndRebuildPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(ParseOverlayBytes)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the page rebuild measures and draws text
    tw::platform::registerFaceSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
