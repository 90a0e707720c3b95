// PDF page import: the converter run for an A4 vector page at 300 dpi, from start to the page in
// memory, and where its time goes (start and open, drawing, PNG writing, PNG reading).
#include <benchmark/benchmark.h>

#include "PdfPageConversion.h"
#include "PngPageWriter.h"
#include "VectorForm.h"
#include "platform/image/ImageFile.h"
#include "platform/pdf/RunPdfPageConverter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <poppler-qt6.h>

#include <cstdio>
#include <sys/resource.h>
#include <memory>

namespace {

using namespace tw;

struct Fixture {
    QTemporaryDir dir;
    QString folder;   // private working folder with the converter copy
    QString pdf;
    QString png;      // a page as the converter writes it
};

Fixture* fixture = nullptr;

// CPU time (user and system) of the finished child processes so far, in milliseconds: the
// converter's own work, which the benchmark's CPU column (this process only) leaves out.
double childCpuMs()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

bool setUp()
{
    fixture = new Fixture;
    if (!fixture->dir.isValid())
        return false;
    fixture->folder = fixture->dir.path() + QStringLiteral("/work/");
    fixture->pdf = fixture->dir.path() + QStringLiteral("/form.pdf");
    fixture->png = fixture->dir.path() + QStringLiteral("/page.png");
    if (!QDir().mkpath(fixture->folder)
        || !QFile::setPermissions(fixture->folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
        || !QFile::copy(QStringLiteral(TW_PDF_CONVERTER), fixture->folder + pdf::pdfConverterCopyName())
        || !bench::writeVectorForm(fixture->pdf))
        return false;
    auto document = Poppler::Document::load(fixture->pdf);
    const QImage page = document->page(0)->renderToImage(300, 300);
    return toimg2::writePagePng(fixture->png, page, 300);
}

// The whole run the import waits for: converter start, drawing, writing, and reading the page back.
void ConverterRunBench(benchmark::State& state)
{
    const double cpuBefore = childCpuMs();
    for (auto _ : state) {
        const pdf::PdfRunResult result = pdf::RunPdfPageConverter(fixture->pdf, QStringLiteral("1"), {fixture->folder});
        if (!result.written()) {
            state.SkipWithError("the converter did not write the page");
            break;
        }
        benchmark::DoNotOptimize(result.image.constBits());
    }
    state.counters["converter_cpu_ms"] = (childCpuMs() - cpuBefore) / double(state.iterations());
}

// Converter start, Qt and poppler start-up, opening the PDF and writing NumPDF.txt (page 0: no drawing).
void ConverterStartAndOpenBench(benchmark::State& state)
{
    const double cpuBefore = childCpuMs();
    for (auto _ : state) {
        const pdf::PdfRunResult result = pdf::RunPdfPageConverter(fixture->pdf, QStringLiteral("0"), {fixture->folder});
        if (result.status != pdf::PdfRunStatus::NoSuchPage) {
            state.SkipWithError("unexpected answer");
            break;
        }
    }
    state.counters["converter_cpu_ms"] = (childCpuMs() - cpuBefore) / double(state.iterations());
}

void PopplerDrawA4At300Bench(benchmark::State& state)
{
    auto document = Poppler::Document::load(fixture->pdf);
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    const std::unique_ptr<Poppler::Page> page(document->page(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(page->renderToImage(300, 300).constBits());
}

void PagePngWriteBench(benchmark::State& state)
{
    const QImage page = image::loadImage(fixture->png)->image;
    const QString target = fixture->dir.path() + QStringLiteral("/written.png");
    for (auto _ : state)
        benchmark::DoNotOptimize(toimg2::writePagePng(target, page, 300));
}

void PagePngReadBench(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(image::loadImage(fixture->png)->image.constBits());
}

} // namespace

BENCHMARK(ConverterRunBench)->Unit(benchmark::kMillisecond)->Repetitions(7)->Iterations(1)
    ->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(ConverterStartAndOpenBench)->Unit(benchmark::kMillisecond)->Repetitions(7)->Iterations(1)
    ->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(PopplerDrawA4At300Bench)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PagePngWriteBench)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PagePngReadBench)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!setUp()) {
        std::fputs("could not write the test form or find the converter\n", stderr);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete fixture;
    return 0;
}
