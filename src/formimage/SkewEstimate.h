// Estimating how far a scanned form is turned, from its long ruled lines and text baselines.
#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace tw::formimage {

inline const QString kSkewNotFoundMessage = QStringLiteral("傾きを検出できませんでした。");

inline constexpr double kSkewRangeDegrees = 5.0; // the estimate looks this far either way
inline constexpr double kSkewStepDegrees = 0.05; // the step of the fine search

// What the search found, kept for diagnostics and tuning.
struct SkewSearch {
    std::optional<double> degrees; // see EstimateSkew
    double peakRatio = 0.0;         // sharpness at the best angle over the median sharpness (1 = flat)
    qint64 inkPixels = 0;           // dark pixels of the reduced copy the fine search used
};

// The angle in degrees to turn the image by so that its lines become straight, positive
// counter-clockwise as seen on screen: the same sense as tw::image::rotateHundredths, so
// turning the image by round(angle × 100) hundredths straightens it. A page turned 1.5°
// counter-clockwise gives −1.5.
//
// nullopt when the page has nothing to go by: blank or nearly so, a photo or noise (no angle
// stands out), or lines turned beyond ±5°.
//
// How: a grey copy reduced to about 150 dpi on A4 (long side near 1754 pixels), made band by
// band so that even a 600-dpi page needs only a few MiB beside itself; its dark pixels (Otsu's
// threshold) are projected onto the rows and the columns of a frame turned by each candidate
// angle, and the angle whose projections are sharpest (largest sum of squares: lines fall
// into few rows and columns) wins. Coarse: a copy reduced three times more, ±5.4° in 0.2°
// steps; fine: ±0.3° around it in 0.05° steps, then a parabola through the best three.
std::optional<double> EstimateSkew(const QImage& image);
SkewSearch searchSkew(const QImage& image);

} // namespace tw::formimage
