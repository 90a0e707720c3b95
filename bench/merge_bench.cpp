// Merge printing into one PDF through the print job: a three-field overlay over a 300-dpi A4 form
// image, 100 and 1,000 rows; the median time per page and the peak memory of each run. Filling
// one caption of 10,000 and 100,000 fields from a row of as many columns.
#include <benchmark/benchmark.h>

#include "PeakMemory.h"
#include "ScannedForm.h"

#include "overlay/MergeFields.h"
#include "overlay/Overlay.h"
#include "overlay/TextItem.h"
#include "platform/FontFaces.h"
#include "platform/csv/CsvReader.h"
#include "print/job/MergePages.h"
#include "print/job/PrintJob.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace tw;

// A scanned-looking A4 form at 300 dpi: ruled lines, a coloured heading, light noise.
QImage makeFormImage()
{
    QImage form(QSize(2480, 3508), QImage::Format_RGB32);
    form.fill(Qt::white);
    {
        QPainter painter(&form);
        painter.setPen(QPen(QColor(30, 60, 140), 3));
        for (int y = 300; y < 3300; y += 118)
            painter.drawLine(150, y, 2330, y);
        painter.fillRect(QRect(150, 120, 2180, 150), QColor(230, 90, 60));
    }
    bench::addScannerNoise(form);
    return form;
}

// Positions are in twips, 1440 to the inch: a left of 2268 is 1.575 inches, or 4 cm.
overlay::TextItem field(const QString& caption, float left, float top)
{
    overlay::TextItem item;
    item.caption = caption;
    item.fontName = QStringLiteral("ＭＳ ゴシック");
    item.fontSize = 12.0f;
    item.left = left;
    item.top = top;
    return item;
}

// The form image lies in dir, which deletes its folder when destroyed, so base.formImagePath holds
// only as long as this object lives.
struct MergeJob {
    QTemporaryDir dir;
    print::PrintJobInput base;
    csv::CsvTable table;

    MergeJob()
    {
        base.formImagePath = dir.filePath(QStringLiteral("form.png"));
        makeFormImage().save(base.formImagePath, "PNG");
        base.formImagePresent = true;
        base.IncludeFormImage = true;
        base.documentName = QStringLiteral("merge");
        base.overlay.addText(field(QStringLiteral("{{氏名}} 様"), 2268, 2268));
        base.overlay.addText(field(QStringLiteral("〒{{郵便番号}}"), 2268, 3402));
        base.overlay.addText(field(QStringLiteral("{{住所}}"), 2268, 4536));
        // The box runs from (2000, 2000) to (9000, 5500) and so surrounds the starting points of
        // all three fields.
        base.overlay.addFigure({overlay::FigureKind::Box, 2000, 2000, 9000, 5500, 1, 0, 0, 0, 0});
        // The column names must match the names in double braces in the captions above.
        QByteArray csv("氏名,郵便番号,住所\r\n");
        // Row 7 gets the postcode 100-0007. The 1,000 rows must cover the largest Arg of the
        // benchmark.
        for (int row = 1; row <= 1000; ++row)
            csv += QStringLiteral("山田 太郎%1,100-%2,東京都千代田区千代田 %1 番地\r\n").arg(row).arg(row, 4, 10, QLatin1Char('0')).toUtf8();
        table = std::move(csv::readCsvBytes(csv).table);
    }
};

MergeJob& job()
{
    static MergeJob instance;
    return instance;
}

// A red seal of 300 × 300 pixels, white around it (its key colour).
QImage makeSeal()
{
    QImage seal(300, 300, QImage::Format_RGB32);
    seal.fill(Qt::white);
    {
        QPainter painter(&seal);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(200, 30, 30), 14));
        painter.drawEllipse(QRect(20, 20, 260, 260));
        painter.setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 60));
        painter.drawText(QRect(20, 20, 260, 260), Qt::AlignCenter, QStringLiteral("山田"));
    }
    return seal;
}

// The merge's page with a seal on it (kind 101, its white transparent), as a sealed letter.
const print::PrintJobInput& sealedBase()
{
    static const print::PrintJobInput sealed = [] {
        print::PrintJobInput in = job().base;
        const qint16 seal = in.overlay.pictures().add(makeSeal());
        in.overlay.addFigure({overlay::FigureKind::StampedPicture, 8000, 2200, 9134, 3334, 0, seal, 0xFFFFFF, 0, 0});
        return in;
    }();
    return sealed;
}

void mergeIntoOnePdf(benchmark::State& state, const print::PrintJobInput& base, const char* what)
{
    const qsizetype rows = state.range(0);
    MergeJob& merge = job();
    std::vector<double> pageMs;
    for (auto _ : state) {
        const QString pdf = merge.dir.filePath(QStringLiteral("merged.pdf"));
        bench::PeakMemory peak;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        pageMs.clear();
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        // Each page's time runs from the end of the one before (the first holds reading the form image).
        const print::PagesResult result = print::printPages(
            print::mergeRowPages(base, merge.table, 0, rows - 1), printer, [&](qsizetype, qsizetype) {
                const qint64 now = clock.nsecsElapsed();
                pageMs.push_back(double(now - last) / 1e6);
                last = now;
                return true;
            });
        if (!result.ok() || result.pagesPrinted != rows) {
            state.SkipWithError("the job did not print every page");
            return;
        }
        peak.report(state);
        state.counters["form_reads"] = result.formReads;
        state.counters["pdf_MB"] = double(QFileInfo(pdf).size()) / (1024.0 * 1024.0);
        std::vector<double> sorted = pageMs;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        state.counters["median_ms_per_page"] = median;
        state.counters["first_page_ms"] = pageMs.front();
        std::printf("merge %lld rows%s: median %.2f ms per page (target <= 60), first page %.1f ms, total %.0f ms, "
                    "peak rise %.1f MB, %d form image read(s), PDF %.1f MB\n",
                    static_cast<long long>(rows), what, median, pageMs.front(), double(clock.nsecsElapsed()) / 1e6,
                    peak.riseMB(), result.formReads, double(QFileInfo(pdf).size()) / (1024.0 * 1024.0));
    }
}

void BM_MergeIntoOnePdf(benchmark::State& state)
{
    mergeIntoOnePdf(state, job().base, "");
}
BENCHMARK(BM_MergeIntoOnePdf)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same with a seal on every page: the PDF holds the seal once.
void BM_MergeWithSealIntoOnePdf(benchmark::State& state)
{
    mergeIntoOnePdf(state, sealedBase(), " with a seal");
}
BENCHMARK(BM_MergeWithSealIntoOnePdf)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

// One caption of N fields filled from a row of N columns (fields c0 … cN-1 in the caption's
// order, the columns in the same order): finding each field's column and cell, and putting
// the values in. Time grows with N, not with N squared.
void BM_FillManyFields(benchmark::State& state)
{
    const int n = int(state.range(0));
    QString caption;
    QByteArray csv;
    for (int i = 0; i < n; ++i) {
        caption += QStringLiteral("{{c%1}}").arg(i);
        csv += (i ? ",c" : "c") + QByteArray::number(i);
    }
    csv += "\r\n";
    for (int i = 0; i < n; ++i)
        csv += (i ? "," : "") + QByteArray::number(i % 10);
    csv += "\r\n";
    const csv::CsvReadResult read = csv::readCsvBytes(csv);
    if (!read.ok()) {
        state.SkipWithError(qPrintable(read.error.message));
        return;
    }
    overlay::Overlay base;
    base.addText(field(caption, 1000, 1000));
    const QStringList names = overlay::mergeFieldNames(base);
    qsizetype filled = 0;
    for (auto _ : state) {
        overlay::Overlay page = base;
        overlay::substituteMergeFields(page, print::mergeValuesOfRow(names, read.table, 0));
        filled = page.text(0).caption.size();
    }
    if (filled != n) {
        state.SkipWithError("the caption was not filled");
        return;
    }
    state.counters["fields"] = n;
}
// The larger case is the most columns a CSV file may have.
BENCHMARK(BM_FillManyFields)->Arg(10000)->Arg(csv::kMaxCsvColumns)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    platform::registerFaceSubstitutions();
    sealedBase(); // the form image, the seal and the table are made before any case is measured
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
