#include "formimage/SkewEstimate.h"

#include <QColor>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tw::formimage {

namespace {

constexpr int kFineLongSide = 1754;  // A4 at 150 dpi
constexpr int kCoarseFactor = 3;     // the coarse copy is this much smaller again
constexpr double kCoarseRange = 5.4; // a little past ±5° so that a peak at 5° is still a peak
constexpr double kCoarseStep = 0.2;
constexpr double kFineRange = 0.3;
constexpr int kMinContrast = 48;     // grey levels between the mean of ink and of paper
constexpr double kMinInkShare = 0.0005;
constexpr double kMaxInkShare = 0.5; // more dark than light: a photo, not a form
constexpr double kMinPeakRatio = 1.25;

struct Grey {
    int width = 0;
    int height = 0;
    std::vector<uchar> pixels;
    uchar at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// `rows` rows of the image from `top` as 8-bit grey, transparent parts on white.
QImage greyBand(const QImage& image, int top, int rows)
{
    const QImage band = image.copy(0, top, image.width(), rows);
    if (!band.hasAlphaChannel())
        return band.convertToFormat(QImage::Format_Grayscale8);
    const QImage argb = band.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage grey(argb.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* out = grey.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            const int white = 255 - qAlpha(in[x]);
            out[x] = uchar(qGray(qRed(in[x]) + white, qGreen(in[x]) + white, qBlue(in[x]) + white));
        }
    }
    return grey;
}

// The image as grey, each pixel the mean of a factor × factor block, converted a band at a time.
Grey reduceImage(const QImage& image, int factor)
{
    Grey out;
    out.width = std::max(1, image.width() / factor);
    out.height = std::max(1, image.height() / factor);
    out.pixels.resize(size_t(out.width) * size_t(out.height));
    const int usedWidth = std::min(image.width(), out.width * factor);
    std::vector<quint32> sums(size_t(out.width));
    const bool direct = image.format() == QImage::Format_Grayscale8;
    for (int oy = 0; oy < out.height; ++oy) {
        const int top = oy * factor;
        const int rows = std::min(factor, image.height() - top);
        std::fill(sums.begin(), sums.end(), 0u);
        const QImage band = direct ? QImage() : greyBand(image, top, rows);
        for (int r = 0; r < rows; ++r) {
            const uchar* line = direct ? image.constScanLine(top + r) : band.constScanLine(r);
            for (int ox = 0, x = 0; ox < out.width; ++ox) {
                quint32 sum = 0;
                for (const int end = std::min(x + factor, usedWidth); x < end; ++x)
                    sum += line[x];
                sums[size_t(ox)] += sum;
            }
        }
        const quint32 count = quint32(std::max(1, rows) * std::min(factor, usedWidth));
        for (int ox = 0; ox < out.width; ++ox)
            out.pixels[size_t(oy) * size_t(out.width) + size_t(ox)] = uchar(sums[size_t(ox)] / count);
    }
    return out;
}

// Otsu's threshold of the grey levels; −1 when ink and paper are too alike to tell apart.
int inkThreshold(const Grey& grey)
{
    std::array<double, 256> histogram{};
    for (uchar v : grey.pixels)
        histogram[v] += 1.0;
    const double total = double(grey.pixels.size());
    double sumAll = 0.0;
    for (int v = 0; v < 256; ++v)
        sumAll += v * histogram[size_t(v)];
    double weightDark = 0.0, sumDark = 0.0, bestBetween = -1.0;
    int best = -1;
    double bestDarkMean = 0.0, bestLightMean = 0.0;
    for (int t = 0; t < 255; ++t) {
        weightDark += histogram[size_t(t)];
        sumDark += t * histogram[size_t(t)];
        const double weightLight = total - weightDark;
        if (weightDark == 0.0 || weightLight == 0.0)
            continue;
        const double darkMean = sumDark / weightDark;
        const double lightMean = (sumAll - sumDark) / weightLight;
        const double between = weightDark * weightLight * (darkMean - lightMean) * (darkMean - lightMean);
        if (between > bestBetween) {
            bestBetween = between;
            best = t;
            bestDarkMean = darkMean;
            bestLightMean = lightMean;
        }
    }
    if (best < 0 || bestLightMean - bestDarkMean < kMinContrast)
        return -1;
    return best;
}

// Dark pixels as coordinates about the image's centre.
struct Ink {
    std::vector<float> x;
    std::vector<float> y;
    int radius = 0; // no point lies farther than this from the centre
};

Ink inkOf(const Grey& grey, int threshold)
{
    Ink ink;
    const float cx = 0.5f * float(grey.width);
    const float cy = 0.5f * float(grey.height);
    for (int y = 0; y < grey.height; ++y) {
        for (int x = 0; x < grey.width; ++x) {
            if (grey.at(x, y) <= threshold) {
                ink.x.push_back(float(x) - cx);
                ink.y.push_back(float(y) - cy);
            }
        }
    }
    ink.radius = int(std::ceil(std::hypot(double(grey.width), double(grey.height)) / 2.0)) + 2;
    return ink;
}

// The ink of a copy `factor` times smaller: a block is ink when any pixel of it is, so thin
// lines survive the reduction.
Ink coarseInkOf(const Grey& grey, int threshold, int factor)
{
    Grey marks;
    marks.width = std::max(1, grey.width / factor);
    marks.height = std::max(1, grey.height / factor);
    marks.pixels.assign(size_t(marks.width) * size_t(marks.height), 255);
    for (int y = 0; y < marks.height * factor && y < grey.height; ++y) {
        for (int x = 0; x < marks.width * factor && x < grey.width; ++x) {
            if (grey.at(x, y) <= threshold)
                marks.pixels[size_t(y / factor) * size_t(marks.width) + size_t(x / factor)] = 0;
        }
    }
    return inkOf(marks, 0);
}

// How sharp the projections of the ink onto the rows and columns of a frame turned by
// `degrees` are: the sum of squares of both profiles, each point shared between its two
// nearest bins so that the measure changes smoothly with the angle.
class Projector {
public:
    explicit Projector(const Ink& ink) : m_ink(ink), m_rows(size_t(2 * ink.radius + 2)), m_columns(m_rows.size()) {}

    double sharpness(double degrees)
    {
        const double radians = degrees * M_PI / 180.0;
        const float s = float(std::sin(radians));
        const float c = float(std::cos(radians));
        const float offset = float(m_ink.radius);
        std::fill(m_rows.begin(), m_rows.end(), 0.0f);
        std::fill(m_columns.begin(), m_columns.end(), 0.0f);
        const size_t n = m_ink.x.size();
        for (size_t i = 0; i < n; ++i) {
            const float x = m_ink.x[i], y = m_ink.y[i];
            add(m_rows, y * c + x * s + offset);
            add(m_columns, x * c - y * s + offset);
        }
        double sum = 0.0;
        for (size_t i = 0; i < m_rows.size(); ++i)
            sum += double(m_rows[i]) * m_rows[i] + double(m_columns[i]) * m_columns[i];
        return sum;
    }

private:
    static void add(std::vector<float>& bins, float at)
    {
        const int i = int(at);
        const float f = at - float(i);
        bins[size_t(i)] += 1.0f - f;
        bins[size_t(i) + 1] += f;
    }

    const Ink& m_ink;
    std::vector<float> m_rows;
    std::vector<float> m_columns;
};

double median(std::vector<double> values)
{
    const auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

} // namespace

SkewSearch searchSkew(const QImage& image)
{
    SkewSearch result;
    if (image.isNull() || image.width() < 8 || image.height() < 8)
        return result;
    const int longSide = std::max(image.width(), image.height());
    const int fineFactor = std::max(1, int(std::lround(double(longSide) / kFineLongSide)));
    const Grey fine = reduceImage(image, fineFactor);
    const int threshold = inkThreshold(fine);
    if (threshold < 0)
        return result;
    const Ink fineInk = inkOf(fine, threshold);
    result.inkPixels = qint64(fineInk.x.size());
    const double share = double(fineInk.x.size()) / double(fine.pixels.size());
    if (share < kMinInkShare || share > kMaxInkShare)
        return result;

    // Coarse: the whole range on a smaller copy, where each peak is wide enough for 0.2° steps.
    const Ink coarseInk = coarseInkOf(fine, threshold, kCoarseFactor);
    if (coarseInk.x.empty())
        return result;
    Projector coarseProjector(coarseInk);
    const int coarseSteps = int(std::lround(2.0 * kCoarseRange / kCoarseStep)) + 1;
    std::vector<double> coarseSharpness(static_cast<size_t>(coarseSteps));
    for (int i = 0; i < coarseSteps; ++i)
        coarseSharpness[size_t(i)] = coarseProjector.sharpness(-kCoarseRange + i * kCoarseStep);
    const auto coarseBest = std::max_element(coarseSharpness.begin(), coarseSharpness.end());
    const int coarseIndex = int(coarseBest - coarseSharpness.begin());
    result.peakRatio = *coarseBest / std::max(1e-9, median(coarseSharpness));
    if (coarseIndex == 0 || coarseIndex == coarseSteps - 1 || result.peakRatio < kMinPeakRatio)
        return result;

    // Fine: ±0.3° around the coarse peak in 0.05° steps on the larger copy.
    const double centre = -kCoarseRange + coarseIndex * kCoarseStep;
    Projector fineProjector(fineInk);
    const int fineSteps = int(std::lround(2.0 * kFineRange / kSkewStepDegrees)) + 1;
    std::vector<double> fineSharpness(static_cast<size_t>(fineSteps));
    for (int i = 0; i < fineSteps; ++i)
        fineSharpness[size_t(i)] = fineProjector.sharpness(centre - kFineRange + i * kSkewStepDegrees);
    const int fineIndex = int(std::max_element(fineSharpness.begin(), fineSharpness.end()) - fineSharpness.begin());
    double turn = centre - kFineRange + fineIndex * kSkewStepDegrees;
    if (fineIndex > 0 && fineIndex < fineSteps - 1) {
        const double before = fineSharpness[size_t(fineIndex - 1)];
        const double at = fineSharpness[size_t(fineIndex)];
        const double after = fineSharpness[size_t(fineIndex + 1)];
        const double curvature = before - 2.0 * at + after;
        if (curvature < 0.0)
            turn += std::clamp(0.5 * (before - after) / curvature, -0.5, 0.5) * kSkewStepDegrees;
    }
    // `turn` is how far the lines are turned counter-clockwise; straightening turns them back.
    const double straighten = -turn;
    if (std::abs(straighten) > kSkewRangeDegrees + kSkewStepDegrees)
        return result;
    result.degrees = straighten + 0.0; // no "−0"
    return result;
}

std::optional<double> EstimateSkew(const QImage& image)
{
    return searchSkew(image).degrees;
}

} // namespace tw::formimage
