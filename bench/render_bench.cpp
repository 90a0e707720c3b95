// Page rendering: full redraw, partial erase and rotated text on an A4 page at 15 twips per pixel.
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

// A small deterministic generator, so every run draws the same page.
struct Lcg {
    quint32 state = 12345;
    int next(int bound)
    {
        state = state * 1103515245u + 12345u;
        return int((state >> 16) % quint32(bound));
    }
};

QImage makePicture(int w, int h, QRgb key, int seed)
{
    QImage picture(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, ((x / 8 + y / 8 + seed) % 3 == 0) ? key
                                                                     : qRgb((x * 7 + seed) & 255, (y * 5) & 255, 128));
    return picture;
}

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

        Lcg lcg;
        for (int i = 0; i < 10; ++i)
            overlay.pictures().add(makePicture(60 + 10 * i, 40 + 8 * i, qRgb(255, 255, 255), i));
        overlay.alphas().add(makePicture(80, 60, qRgb(0, 0, 0), 3));

        const qint32 figureKinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 1, 4, 11};
        const qint32 pictureKinds[] = {12, 54, 55, 101, 51};
        int pictures = 0;
        for (int r = 0; r < 1000; ++r) {
            const int x = 20 + lcg.next(700);
            const int y = 20 + lcg.next(1030);
            const int w = 10 + lcg.next(80);
            const int h = 10 + lcg.next(60);
            overlay::FigureRow row{};
            if (r % 50 == 25 && pictures < 20) {
                const qint32 kind = pictureKinds[pictures % 5];
                row = {kind, x * kTpp, y * kTpp, (x + w) * kTpp, (y + h) * kTpp, 0,
                       pictures % 10, kind == 51 ? 0 : 0xFFFFFF, 0, 0};
                ++pictures;
            } else {
                const qint32 kind = figureKinds[lcg.next(16)];
                if (kind == 14) {
                    row = {14, x * kTpp - 60, y * kTpp - 180, x * kTpp + 180, y * kTpp + 45, 4, 0, 255, 255, 255};
                } else {
                    row = {kind, x * kTpp, y * kTpp, (x + w) * kTpp, (y + h) * kTpp,
                           1 + lcg.next(3), kind >= 7 ? 0 : lcg.next(5), lcg.next(16), 0, 0};
                }
            }
            overlay.addFigure(row);
        }
        for (int t = 0; t < 200; ++t) {
            overlay::TextItem item;
            item.caption = QStringLiteral("記入欄の文字%1番目").arg(t);
            if (t % 10 == 3)
                item.caption += QStringLiteral("\r\n二行目の文字");
            item.fontName = t % 2 ? QStringLiteral("ＭＳ 明朝") : QStringLiteral("ＭＳ ゴシック");
            item.fontSize = 9.0f + float(t % 4) * 1.5f;
            item.bold = t % 7 == 0;
            item.left = float((30 + lcg.next(600)) * kTpp);
            item.top = float((30 + lcg.next(1050)) * kTpp);
            const qint16 number = overlay.addText(item);
            if (t % 10 == 5)
                overlay.textRotation()[number] = qint16(t % 20 == 5 ? 90 : 30 + t);
        }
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
