// The state of the adjustment dialog 原稿画像調整: its preview, the two sliders and the skew angle.
#pragma once

#include "formimage/PixelAdjustment.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace tw::formtools {

// Each click of a turn button: the left one adds this to SkewAngle, the right one subtracts it.
inline constexpr int kSkewStep = 25;

// Where the dialog's parts lie, in twips, by the form image's orientation.
struct AdjustLayout {
    QSize dialog;          // 9780 × 8820 landscape, 7545 × 11085 portrait
    QSize preview;         // 8170 × 5954 landscape, 5954 × 8170 portrait
    int okLeft = 0;        // "OK" and "キャンセル": 7095 landscape, 5640 portrait
    int rightTurnLeft = 0; // the right turn button: 8880 landscape, 6660 portrait
};

// SkewAngle for a turn estimated in degrees (positive counter-clockwise, as SkewAngle): the
// nearest hundredth of a degree, halves to even. The estimate is finer than the turn buttons'
// quarter degree, so it is not rounded to their steps; they go on from it in quarter degrees.
int skewAngleForEstimate(double degrees);

// A form image wider than high is landscape.
bool isLandscapeImage(QSize imageSize);
AdjustLayout adjustLayout(bool landscape);

// Grid lines every 200 twips, 40 of each, up to 8000.
inline constexpr int kGridStepTwips = 200;
inline constexpr int kGridLines = 40;

// Where the grid lines lie on a preview, in pixels (twips / twips per pixel, halves to even).
QList<int> gridPositions(int twipsPerPixel);

// The preview and the values it is shown with. Each dialog opens with brightness 0, contrast 0
// and skew angle 0.
class FormAdjustment {
public:
    // The form image stretched smoothly to the preview's pixel size: PreviewPixels.
    FormAdjustment(const QImage& formImage, QSize previewPixels);

    const formimage::PixelArray& previewPixels() const { return m_previewPixels; }
    int brightness() const { return m_brightness; }
    int contrast() const { return m_contrast; }
    int skewAngle() const { return m_skewAngle; } // hundredths of a degree, positive to the left

    void setBrightness(int value) { m_brightness = value; }
    void setContrast(int value) { m_contrast = value; }
    void setSkewAngle(int hundredths) { m_skewAngle = hundredths; }
    void turnLeft() { m_skewAngle += kSkewStep; }
    void turnRight() { m_skewAngle -= kSkewStep; }

    // What the preview shows: a copy of PreviewPixels adjusted by contrast and brightness, turned
    // by the skew angle within its own size.
    QImage shownPreview() const;

private:
    formimage::PixelArray m_previewPixels;
    int m_brightness = 0;
    int m_contrast = 0;
    int m_skewAngle = 0;
};

enum class AdjustOutcome {
    Written,    // the store file holds the adjusted and turned image
    Unreadable, // the store file could not be read; it is unchanged
    NotWritten, // the new image could not be written; the store file is unchanged
};

// The whole store file adjusted by contrast and brightness (when either is not 0) and turned by
// the skew angle within its pixel size, white in the corners, then written back over it as BMP
// with its resolution. The file is replaced only when the new one is complete.
AdjustOutcome applyFormAdjustment(const QString& storePath, int contrast, int brightness, int skewAngle);

} // namespace tw::formtools
