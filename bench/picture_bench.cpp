// Inserting a picture file and placing it: from the chosen path to the scale dialog's values, then the placing press.
#include <benchmark/benchmark.h>

#include "QuietCanvasHost.h"

#include "canvas/CanvasHost.h"
#include "canvas/PicturePlacement.h"
#include "document/Session.h"
#include "document/ToolState.h"
#include "inserts/PictureInsertion.h"
#include "inserts/ScaleDialog.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

using namespace tw;

constexpr int kTpp = 15;

// The window around the page, quiet: no pointers, no scrolling, no other windows.
class QuietHost : public bench::QuietCanvasHost, public inserts::PictureInsertHost {
public:
    void setPointers(int) override {}
    void refresh() override {}
    QWidget* dialogOwner() const override { return nullptr; }
    QPoint scaleDialogTopLeft() const override { return {}; }
};

// A photograph-like picture: smooth colour gradients with a little noise, so that JPEG and PNG
// compress it as they would a real photo.
QImage photo(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    QRandomGenerator random(42);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int noise = int(random.bounded(16));
            const int alpha = format == QImage::Format_ARGB32 ? (x * 255 / width) : 255;
            line[x] = qRgba((x * 255 / width + noise) & 255, (y * 255 / height + noise) & 255,
                            ((x + y) * 127 / (width + height) + noise) & 255, alpha);
        }
    }
    return image;
}

struct PicturePage {
    QTemporaryDir dir;
    platform::SettingsStore settings{dir.path() + QStringLiteral("/Trawell.ini")};
    platform::ScriptedPrompts prompts;
    document::Session session{settings, prompts};
    QuietHost host;

    PicturePage()
    {
        session.twipsPerPixelX = kTpp;
        session.twipsPerPixelY = kTpp;
        session.tempFolder = dir.path() + QStringLiteral("/");
        session.programFolder = dir.path() + QStringLiteral("/");
        session.scene.setTwipsPerPixel(kTpp, kTpp);
        session.scene.setPageSizePixels(QSize(11907 / kTpp, 16840 / kTpp));
        // The scale dialog is answered at once with 100 %.
        prompts.modalHandler = [](QDialog& dialog) {
            dialog.accept();
            return int(QDialog::Accepted);
        };
    }

    // From the path the file dialog returns to the picture on the page.
    void insertAndPlace(const QString& path)
    {
        prompts.queueFile(path);
        inserts::InsertPictureFromFile(session, host);
        canvas::placementPress(session, host, QPointF(1500, 1500), false);
    }

    void emptyOverlay()
    {
        session.overlay.clear();
        session.toolMode = document::Mode::Text;
    }
};

void placeFile(benchmark::State& state, const QString& name, const QImage& picture, const char* format,
               qint16 expectedMode)
{
    PicturePage page;
    const QString path = page.dir.path() + QStringLiteral("/") + name;
    if (!picture.save(path, format, 90)) {
        state.SkipWithError("the picture file could not be written");
        return;
    }
    for (auto _ : state) {
        page.insertAndPlace(path);
        state.PauseTiming();
        if (page.session.overlay.figures().count() != 1
            || page.session.overlay.figures().row(0)[0] != expectedMode) {
            state.SkipWithError("the picture was not placed");
            break;
        }
        page.emptyOverlay();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
}

// An A4 page scanned at 300 dpi in colour, as a JPEG: 2480 × 3508 pixels, cut to the width limit.
void A4JpegAt300Dpi(benchmark::State& state)
{
    QImage picture = photo(2480, 3508, QImage::Format_RGB32);
    picture.setDotsPerMeterX(11811); // 300 dpi
    picture.setDotsPerMeterY(11811);
    placeFile(state, QStringLiteral("a4.jpg"), picture, "JPEG", document::Mode::PlacePicture);
}

// A 1000 × 1000 PNG with an alpha channel (mode 51).
void AlphaPng1000(benchmark::State& state)
{
    placeFile(state, QStringLiteral("alpha.png"), photo(1000, 1000, QImage::Format_ARGB32), "PNG",
              document::Mode::PlacePngAlpha);
}

} // namespace

BENCHMARK(A4JpegAt300Dpi)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(AlphaPng1000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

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
