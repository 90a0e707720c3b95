// Skew estimate speed and memory: the sample form turned by 1.2°, as a 300-dpi and a 600-dpi A4 grey scan.
#include "PeakMemory.h"

#include "formimage/SkewEstimate.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include <cmath>
#include <cstdio>

using namespace tw;

namespace {

// Qt's rotate() turns clockwise for positive angles, so crookedForm passes this value negated.
constexpr double kTurn = 1.2; // counter-clockwise on screen

// The 150-dpi sample form drawn `scale` times larger, turned, as an 8-bit grey scan.
QImage crookedForm(int scale)
{
    const QImage form(QDir::cleanPath(QStringLiteral(TW_SOURCE_DIR "/samples/blank-form.png")));
    if (form.isNull())
        return {};
    QImage canvas(form.size() * scale, QImage::Format_Grayscale8);
    canvas.fill(255);
    QImage rgb(canvas.size(), QImage::Format_RGB32);
    rgb.fill(Qt::white);
    QPainter p(&rgb);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A point passes through these calls in reverse: the form's centre goes to the origin, is
    // enlarged and turned, then moves to the page's centre. Turned about its corner instead, the
    // form would swing much further off the canvas.
    p.translate(rgb.width() / 2.0, rgb.height() / 2.0);
    p.rotate(-kTurn);
    p.scale(scale, scale);
    p.translate(-form.width() / 2.0, -form.height() / 2.0);
    p.drawImage(0, 0, form);
    p.end();
    return rgb.convertToFormat(QImage::Format_Grayscale8);
}

// The page is made before the loop, so building it is not timed. A scale of 2 turns the 150-dpi
// form into 300 dpi, 4 into 600 dpi.
void estimate(benchmark::State& state, int scale)
{
    const QImage image = crookedForm(scale);
    if (image.isNull()) {
        state.SkipWithError("samples/blank-form.png is missing");
        return;
    }
    double degrees = 0.0, riseMB = 0.0;
    for (auto _ : state) {
        const bench::PeakMemory peak;
        const std::optional<double> found = formimage::EstimateSkew(image);
        riseMB = peak.riseMB();
        if (!found) {
            state.SkipWithError("no skew found");
            return;
        }
        degrees = *found;
    }
    state.counters["degrees"] = degrees;
    // A form turned by 1.2 should be estimated at -1.2, hence the sum: -1.15 gives an error of
    // 0.05, while +1.2, the wrong sign, gives 2.4.
    state.counters["error_deg"] = std::abs(degrees + kTurn);
    state.counters["image_MB"] = double(image.sizeInBytes()) / (1024.0 * 1024.0);
    state.counters["peak_rise_MB"] = riseMB;
}

void EstimateSkew300dpiA4(benchmark::State& state) { estimate(state, 2); }
void EstimateSkew600dpiA4(benchmark::State& state) { estimate(state, 4); }

} // namespace

// One call per repetition, each on a newly built page; the report shows only the summary figures,
// such as the median.
BENCHMARK(EstimateSkew300dpiA4)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(EstimateSkew600dpiA4)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    // Has to come before the application object, which loads the platform plugin as it is
    // constructed. A platform already chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("Targets: EstimateSkew300dpiA4 median <= 150 ms; the 600-dpi page's peak_rise_MB a few hundred MB at most.\n");
    return 0;
}
