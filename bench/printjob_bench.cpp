// One print job into a PDF: a 300-dpi A4 colour form image, 1,000 figure rows and 200 texts, whole and by
// phase; and the same job through a printer's calibration.
#include <benchmark/benchmark.h>

#include "ScannedForm.h"

#include "formimage/FormImageState.h"
#include "platform/FontFaces.h"
#include "platform/image/ImageFile.h"
#include "platform/image/ImageSave.h"
#include "print/PrintCalibration.h"
#include "print/job/PageComposition.h"
#include "print/job/PrintJob.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <memory>
#include <vector>

namespace {

using namespace tw;

constexpr int kFigureRows = 1000;
constexpr int kTexts = 200;

// Peak memory of the process, by /proc/self/status. Writing "5" to clear_refs sets the peak
// (VmHWM) back to the current resident size, so each case measures its own peak.
qint64 statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// Peak resident memory over the case, and its rise above the resident memory at its start.
class PeakMemory {
public:
    PeakMemory() : m_resetWorked(resetPeak()), m_startKiB(statusKiB("VmRSS:")) {}
    void report(benchmark::State& state) const
    {
        const qint64 peak = statusKiB("VmHWM:");
        state.counters["peak_MB"] = double(peak) / 1024.0;
        if (m_resetWorked)
            state.counters["peak_rise_MB"] = double(peak - m_startKiB) / 1024.0;
    }

private:
    bool m_resetWorked;
    qint64 m_startKiB;
};

// Page faults of the process that found their page in memory (each first touch of fresh memory is
// one): a machine on which a fault is dear pays for these apart from the instructions.
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The phases of one job, in the order the job runs them, and the whole job.
const char* const kPhasePrinter = "QPrinter for the PDF (CreatePdfPrinter)";
const char* const kPhaseRead = "read the store, 26 MB BMP (ReadFormImage)";
const char* const kPhaseFormIntoPdf = "form image into the PDF (PdfFormImageOnly)";
const char* const kPhaseFigures = "1,000 figure rows as shapes (PdfFiguresOnly)";
const char* const kPhaseTexts = "200 texts, fonts written (PdfTextsOnly)";
const char* const kWholeJob = "the whole job (PrintJobToPdf)";

// Each phase's times and page faults over its repetitions, by name, for the table at the end.
struct PhaseRecord {
    std::vector<double> ms;
    std::vector<double> faults;
};
std::map<std::string, PhaseRecord>& phases()
{
    static std::map<std::string, PhaseRecord> all;
    return all;
}

// Times one run of a phase (wall time) and counts its page faults; both go to the table and the
// faults to the case's counters.
class Phase {
public:
    Phase(benchmark::State& state, const char* name) : m_state(state), m_name(name), m_faults(minorFaults())
    {
        m_timer.start();
    }
    ~Phase()
    {
        const double ms = double(m_timer.nsecsElapsed()) / 1e6;
        const double faults = double(minorFaults() - m_faults);
        phases()[m_name].ms.push_back(ms);
        phases()[m_name].faults.push_back(faults);
        m_state.counters["minor_faults"] = faults;
    }

private:
    benchmark::State& m_state;
    std::string m_name;
    long m_faults;
    QElapsedTimer m_timer;
};

// The job's input: the form image in the store file of a temporary folder, figures and texts.
struct PrintPage {
    QTemporaryDir dir;
    print::PrintJobInput in;

    PrintPage()
    {
        const QString tempFolder = dir.path() + QLatin1Char('/');
        in.formImagePath = formimage::storeFilePath(tempFolder);
        // The store file as the program writes it: a 24-bit BMP with its resolution.
        if (!image::saveBmp(in.formImagePath, bench::makeScannedForm(), 300))
            std::fprintf(stderr, "cannot write the form image %s\n", qPrintable(in.formImagePath));
        in.formImagePresent = true;
        in.IncludeFormImage = true;
        in.formImageWide = false;
        in.geometry = print::PaperGeometry::a4Default();
        in.geometry.offsetX = 240;
        in.geometry.offsetY = 240;
        in.documentName = QStringLiteral("請求書");
        addFigures();
        addTexts();
    }

    void addFigures()
    {
        const qint32 kinds[] = {overlay::FigureKind::Box, overlay::FigureKind::Line, overlay::FigureKind::FilledBox,
                                overlay::FigureKind::Ellipse, overlay::FigureKind::RoundedBox};
        for (int i = 0; i < kFigureRows; ++i) {
            const int x = 600 + (i % 20) * 530;
            const int y = 900 + (i / 20) * 310;
            const qint32 kind = kinds[i % 5];
            in.overlay.addFigure({kind, x, y, x + 420, y + 220, 1 + i % 3, 0, i % 8, 0, 0});
        }
    }

    void addTexts()
    {
        for (int i = 0; i < kTexts; ++i) {
            overlay::TextItem item;
            item.caption = QStringLiteral("御見積金額 ¥%1-").arg(1000 + i * 37);
            item.fontName = i % 2 ? QStringLiteral("ＭＳ 明朝") : QStringLiteral("ＭＳ ゴシック");
            item.fontSize = 10.5f;
            item.left = 700 + (i % 4) * 2700;
            item.top = 1000 + (i / 4) * 300;
            in.overlay.addText(item);
        }
    }
};

PrintPage& page()
{
    static PrintPage instance;
    return instance;
}

std::unique_ptr<QPrinter> pdfPrinter(const QString& path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

QString outputPath(const char* name)
{
    return page().dir.filePath(QString::fromLatin1(name));
}

void reportFileSize(benchmark::State& state, const QString& path)
{
    state.counters["pdf_MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}

// The whole job: GoPrint5 on a QPrinter writing a PDF file.
void PrintJobToPdf(benchmark::State& state)
{
    const print::PrintJobInput& in = page().in;
    const QString pdf = outputPath("job.pdf");
    const PeakMemory peak;
    for (auto _ : state) {
        const Phase phase(state, kWholeJob);
        const std::unique_ptr<QPrinter> printer = pdfPrinter(pdf);
        const print::PrintResult result = print::GoPrint5(in, *printer);
        if (!result.ok() || result.formImageLeftOut)
            state.SkipWithError("the job did not print the form image");
    }
    peak.report(state);
    reportFileSize(state, pdf);
}

// Phase: the job's printer, a QPrinter writing a PDF. Qt sets it up for the print system's default
// queue first, when there is one (asking the print system for it and its driver's description).
void CreatePdfPrinter(benchmark::State& state)
{
    const QString pdf = outputPath("printer-only.pdf");
    for (auto _ : state) {
        const Phase phase(state, kPhasePrinter);
        const std::unique_ptr<QPrinter> printer = pdfPrinter(pdf);
        benchmark::DoNotOptimize(printer.get());
    }
}

// A printer that puts pages 1.5 mm right, 0.8 mm low, 100.4 % wide and 99.7 % high.
const print::PrintCalibration kCalibration{1.5, 0.8, 1.004, 0.997};

// The whole job through the printer's calibration.
void PrintJobToPdfCalibrated(benchmark::State& state)
{
    print::PrintJobInput in = page().in;
    in.calibration = kCalibration;
    const QString pdf = outputPath("job-calibrated.pdf");
    const PeakMemory peak;
    for (auto _ : state) {
        const std::unique_ptr<QPrinter> printer = pdfPrinter(pdf);
        const print::PrintResult result = print::GoPrint5(in, *printer);
        if (!result.ok() || result.formImageLeftOut)
            state.SkipWithError("the job did not print the form image");
    }
    peak.report(state);
    reportFileSize(state, pdf);
}

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// CPU time of the whole process (every thread), in milliseconds.
double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// What the calibration adds to a job: uncalibrated and calibrated jobs in turn, so that the load of
// a shared machine falls on both alike; the medians of each, as wall time and as the process's CPU
// time (steadier where other programs share the cores), and the overhead of the one over the other.
void CalibrationOverhead(benchmark::State& state)
{
    print::PrintJobInput plain = page().in;
    print::PrintJobInput calibrated = plain;
    calibrated.calibration = kCalibration;
    const QString pdf = outputPath("job-overhead.pdf");
    std::vector<double> wall[2], cpu[2];
    const auto timeJob = [&](int which) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = processCpuMs();
        const std::unique_ptr<QPrinter> printer = pdfPrinter(pdf);
        if (!print::GoPrint5(which ? calibrated : plain, *printer).ok())
            state.SkipWithError("the job did not print");
        cpu[which].push_back(processCpuMs() - cpuStart);
        wall[which].push_back(double(timer.nsecsElapsed()) / 1e6);
    };
    constexpr int kPairs = 15;
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i) {
            // Alternate which goes first, so that neither always finds the caches warm.
            timeJob(i % 2);
            timeJob(1 - i % 2);
        }
    }
    state.counters["uncalibrated_ms"] = medianOf(wall[0]);
    state.counters["calibrated_ms"] = medianOf(wall[1]);
    state.counters["overhead_pct"] = (medianOf(wall[1]) / medianOf(wall[0]) - 1.0) * 100.0;
    state.counters["uncalibrated_cpu_ms"] = medianOf(cpu[0]);
    state.counters["calibrated_cpu_ms"] = medianOf(cpu[1]);
    state.counters["cpu_overhead_pct"] = (medianOf(cpu[1]) / medianOf(cpu[0]) - 1.0) * 100.0;
}

// Part of reading: the store file's bytes alone (26 MB), before any decoding.
void ReadStoreFileBytes(benchmark::State& state)
{
    for (auto _ : state) {
        QFile file(page().in.formImagePath);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot open the store file");
        const QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes.constData());
    }
}

// Phase: reading the 300-dpi form image from the store file.
void ReadFormImage(benchmark::State& state)
{
    for (auto _ : state) {
        const Phase phase(state, kPhaseRead);
        auto loaded = image::loadImage(page().in.formImagePath);
        benchmark::DoNotOptimize(loaded);
    }
}

// Phase: the form image, read beforehand, into the PDF at its own resolution (the engine's
// conversion and compression), on a printer made beforehand.
void PdfFormImageOnly(benchmark::State& state)
{
    print::PrintJobInput formOnly = page().in;
    formOnly.overlay = overlay::Overlay();
    const print::PrintedForm form = print::readPrintedForm(formOnly);
    const QString pdf = outputPath("form-only.pdf");
    for (auto _ : state) {
        const std::unique_ptr<QPrinter> printer = pdfPrinter(pdf);
        const Phase phase(state, kPhaseFormIntoPdf);
        QPainter painter(printer.get());
        painter.scale(printer->logicalDpiX() / 1440.0, printer->logicalDpiY() / 1440.0);
        print::paintPrintPage(painter, form, formOnly, QPoint(240, 240));
    }
    reportFileSize(state, pdf);
}

// Phase: the 1,000 figure rows into the PDF as lines and shapes, in the printer's pixels, on a
// printer made beforehand.
void PdfFiguresOnly(benchmark::State& state)
{
    print::PrintJobInput figuresOnly = page().in;
    figuresOnly.IncludeFormImage = false;
    figuresOnly.overlay.removeLastTexts(figuresOnly.overlay.textCount());
    const QString pdf = outputPath("figures-only.pdf");
    for (auto _ : state) {
        const std::unique_ptr<QPrinter> printer = pdfPrinter(pdf);
        const Phase phase(state, kPhaseFigures);
        QPainter painter(printer.get());
        painter.scale(printer->logicalDpiX() / 1440.0, printer->logicalDpiY() / 1440.0);
        print::paintPrintPage(painter, {}, figuresOnly, QPoint(240, 240));
    }
    reportFileSize(state, pdf);
}

// Phase: the 200 texts into the PDF with the printer's fonts (subsets of the fonts written when the
// PDF ends), no form image or figures, on a printer made beforehand.
void PdfTextsOnly(benchmark::State& state)
{
    const QString pdf = outputPath("texts-only.pdf");
    for (auto _ : state) {
        const std::unique_ptr<QPrinter> printer = pdfPrinter(pdf);
        const Phase phase(state, kPhaseTexts);
        QPainter painter(printer.get());
        painter.scale(printer->logicalDpiX() / 1440.0, printer->logicalDpiY() / 1440.0);
        print::PrintJobInput textsOnly = page().in;
        textsOnly.IncludeFormImage = false;
        textsOnly.overlay.figures().resetCount();
        print::paintPrintPage(painter, {}, textsOnly, QPoint(240, 240));
    }
    reportFileSize(state, pdf);
}

// The job's phases beside the whole job: medians of each phase's runs, timed on its own.
void printPhaseTable()
{
    const auto row = [](const char* name) {
        const auto it = phases().find(name);
        if (it == phases().end())
            return 0.0;
        const double ms = medianOf(it->second.ms);
        std::printf("  %-46s %8.1f ms %10.0f\n", name, ms, medianOf(it->second.faults));
        return ms;
    };
    std::printf("\nOne print job into a PDF by phase (medians of each case's runs):\n");
    std::printf("  %-46s %11s %10s\n", "phase", "time", "faults");
    double sum = 0;
    for (const char* name : {kPhasePrinter, kPhaseRead, kPhaseFormIntoPdf, kPhaseFigures, kPhaseTexts})
        sum += row(name);
    std::printf("  %-46s %8.1f ms\n", "sum of the phases above", sum);
    row(kWholeJob);
}

} // namespace

BENCHMARK(PrintJobToPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(CreatePdfPrinter)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PrintJobToPdfCalibrated)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(CalibrationOverhead)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ReadStoreFileBytes)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ReadFormImage)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PdfFormImageOnly)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PdfFiguresOnly)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PdfTextsOnly)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::registerFaceSubstitutions();
    // --write-form=FILE.png writes the form image for a comparison with another program, and stops.
    const QString writeForm = QStringLiteral("--write-form=");
    for (const QString& argument : app.arguments()) {
        if (argument.startsWith(writeForm))
            return bench::makeScannedForm().save(argument.mid(writeForm.size()), "PNG") ? 0 : 1;
    }
    page(); // the form image is written once, before any case is timed
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printPhaseTable();
    std::printf("Targets: PrintJobToPdf median <= 150 ms, peak_MB <= 300 (VmHWM, reset before the case);\n"
                "         CalibrationOverhead overhead_pct and cpu_overhead_pct <= 5 (the calibrated job over\n"
                "         the uncalibrated one, medians of 15 of each in turn).\n");
    return 0;
}
