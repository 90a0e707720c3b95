// A page with 20 pictures of 300 dpi placed on a 300-dpi form as a user places them: opening it and
// rebuilding the page, the redraw AfterForm, one pointer move while a picture is dragged, the print
// job into a PDF with its peak memory, and the size of its overlay file.
#include <benchmark/benchmark.h>

#include "PeakMemory.h"
#include "QuietCanvasHost.h"
#include "ScannedForm.h"
#include "SceneRepaints.h"

#include "app/OverlayCommands.h"
#include "canvas/FigureEditing.h"
#include "canvas/PicturePlacement.h"
#include "document/Printing.h"
#include "document/Session.h"
#include "document/ToolState.h"
#include "formimage/FormImageState.h"
#include "inserts/PictureSources.h"
#include "overlay/file/OverlayFile.h"
#include "platform/FontFaces.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"
#include "platform/image/ImageSave.h"
#include "print/job/PrintJob.h"
#include "render/PageCanvas.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

using namespace tw;

constexpr int kTpp = 15;
constexpr int kPictures = 20;
// 45 × 30 mm at 300 dpi.
constexpr QSize kPicturePixels(531, 354);

// A photograph-like picture: smooth colour with a pattern and a few levels of noise.
QImage photo(int n)
{
    QImage image(kPicturePixels, QImage::Format_RGB32);
    QRandomGenerator random(quint32(1000 + n));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int d = int(random.bounded(9u)) - 4;
            line[x] = qRgb(qBound(0, (x * 255) / image.width() + d, 255), qBound(0, 120 + ((x / 20 + y / 20) % 2) * 60 + d, 255),
                           qBound(0, (y * 255) / image.height() + n * 9 + d, 255));
        }
    }
    return image;
}

// The session with the form image shown and the 20 pictures placed through the picture command's
// reading and the placing press, in a grid of 4 × 5 over the page; saved once as an overlay file.
struct PicturePage {
    QTemporaryDir dir;
    platform::SettingsStore settings{dir.path() + QStringLiteral("/Trawell.ini")};
    platform::ScriptedPrompts prompts;
    document::Session session{settings, prompts};
    bench::QuietCanvasHost host;
    QString overlayPath;
    bench::SceneRepaints repaints;

    PicturePage()
    {
        session.tempFolder = dir.path() + QLatin1Char('/');
        session.twipsPerPixelX = session.twipsPerPixelY = kTpp;
        session.scene.setTwipsPerPixel(kTpp, kTpp);
        session.scene.setPageSizePixels(QSize(11907 / kTpp, 16840 / kTpp));
        const QString store = formimage::storeFilePath(session.tempFolder);
        if (!image::saveBmp(store, bench::makeScannedForm(), 300))
            std::fprintf(stderr, "cannot write the form image\n");
        session.formImage.present = true;
        session.formImage.path = store;
        for (int n = 0; n < kPictures; ++n)
            place(n);
        overlayPath = dir.filePath(QStringLiteral("pictures.twl"));
        if (!overlay::file::saveOverlayFile(overlayPath, overlay::file::takeFromOverlay(session.overlay)).ok)
            std::fprintf(stderr, "cannot save the overlay\n");
        session.toolMode = document::Mode::MoveFigures;
        session.redrawPage();
        repaints.listen(session.scene);
    }

    void place(int n)
    {
        const QString path = dir.filePath(QStringLiteral("photo%1.png").arg(n));
        image::savePng(path, photo(n), {std::nullopt, {}, image::Dpi(300)});
        const std::optional<inserts::ChosenPicture> chosen = inserts::readPictureFile(path, kTpp, kTpp);
        if (!chosen) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return;
        }
        inserts::handOver(*chosen, session.pictureHandover);
        session.pictureHandover.picturePath = path;
        session.pictureHandover.pictureScale = 1.0f;
        session.toolMode = chosen->mode;
        canvas::placementPress(session, host, QPointF(900 + (n % 4) * 2700, 1500 + (n / 4) * 2900), false);
    }

    qint64 paintRequested(QImage& screen) { return repaints.paint(screen, session.scene); }
};

PicturePage& page()
{
    static PicturePage instance;
    return instance;
}

// Opening the overlay file into an emptied overlay and rebuilding the page from it.
void OpenAndRebuild(benchmark::State& state)
{
    PicturePage& p = page();
    for (auto _ : state) {
        p.session.overlay.clear();
        if (!app::OpenOverlayFile(p.session, p.overlayPath))
            state.SkipWithError("the overlay did not open");
    }
    const QImage first = p.session.overlay.pictures().picture(0);
    state.counters["picture_px"] = double(first.width()) * first.height();
    state.counters["file_MB"] = double(QFileInfo(p.overlayPath).size()) / (1024.0 * 1024.0);
}

// The redraw of figures and texts into the drawing layer, the pictures' reductions kept.
void AfterFormWithPictures(benchmark::State& state)
{
    PicturePage& p = page();
    p.session.redrawPage();
    for (auto _ : state) {
        p.session.scene.eraseDrawing();
        p.session.renderer.AfterForm();
    }
}

// One pointer move while a picture is dragged, with what it asks to repaint.
void DragPictureMove(benchmark::State& state)
{
    PicturePage& p = page();
    QImage screen(p.session.scene.pageSizePixels(), QImage::Format_RGB32);
    p.session.toolMode = document::Mode::MoveFigures;
    canvas::moveModePress(p.session, p.host, QPointF(900 + 300, 1500 + 300), false, false);
    int step = 0;
    for (auto _ : state) {
        const QPointF at(3000 + (step % 200) * 15, 4000 + (step % 150) * 15);
        ++step;
        canvas::moveModeDrag(p.session, at);
        benchmark::DoNotOptimize(p.paintRequested(screen));
    }
}

// The whole print job into a PDF: the form image, the 20 pictures, their peak memory.
void PrintJobToPdfWithPictures(benchmark::State& state)
{
    PicturePage& p = page();
    const print::PrintJobInput in = document::printJobInput(p.session);
    const QString pdf = p.dir.filePath(QStringLiteral("job.pdf"));
    const bench::PeakMemory peak;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        if (!print::GoPrint5(in, printer).ok())
            state.SkipWithError("the job did not print");
    }
    peak.report(state);
    state.counters["pdf_MB"] = double(QFileInfo(pdf).size()) / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK(OpenAndRebuild)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(AfterFormWithPictures)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(DragPictureMove)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(PrintJobToPdfWithPictures)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::registerFaceSubstitutions();
    benchmark::Initialize(&argc, argv);
    std::printf("Targets: OpenAndRebuild <= 150 ms, AfterFormWithPictures <= 6 ms, DragPictureMove <= 50 us, "
                "PrintJobToPdfWithPictures <= 600 ms with peak_MB <= 300.\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
