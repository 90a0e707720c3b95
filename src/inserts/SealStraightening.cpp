/*
 * Measures the pointer's angle about the preview's centre and turns a seal picture by it. A drag
 * runs through press, move and release in that order: press stores the starting angle, move works
 * out the difference from it, and release adds that difference to the seal's angle. The drawing
 * functions hold no state, and RotateSealPreview joins two of them, turning the picture first and
 * then centring it on white.
 */
#include "inserts/SealStraightening.h"

#include "platform/image/ImageTransform.h"
#include "platform/Rounding.h"
#include "platform/ScreenPictures.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tw::inserts {

namespace {

using platform::roundHalfEven;

constexpr double kDegreesPerRadian = 180.0 / 3.14;

// The angle's whole degrees above the horizontal (negative below it), and where the pointer is.
struct Quadrant {
    int a = 0;
    bool left = false;  // x < cx
    bool below = false; // y > 1118
};

// Stepping cx to 1117 when x is 1118 keeps run at 1 or more, so rise / run never divides by zero.
// The point (1618, 618) has rise 500 and run 500, which gives a = 45 on the right and above.
Quadrant quadrantOf(QPoint p)
{
    const int cx = p.x() == SealPreviewCentreTwips ? SealPreviewCentreTwips - 1 : SealPreviewCentreTwips;
    const double rise = double(SealPreviewCentreTwips - p.y());
    const double run = std::abs(double(p.x() - cx));
    Quadrant q;
    q.a = platform::Int(std::atan(rise / run) * kDegreesPerRadian + 0.5);
    q.left = p.x() < cx;
    q.below = p.y() > SealPreviewCentreTwips;
    return q;
}

} // namespace

QSize sealPreviewPixels(int twipsPerPixelX, int twipsPerPixelY)
{
    if (twipsPerPixelX <= 0 || twipsPerPixelY <= 0)
        return {};
    return {roundHalfEven(double(SealPreviewTwips) / twipsPerPixelX),
            roundHalfEven(double(SealPreviewTwips) / twipsPerPixelY)};
}

// On the left the angle is mirrored, so 45 above the horizontal becomes 135. Below right, a is
// negative or 0 and a full turn is added.
int sealPointerAngle(QPoint twips)
{
    const Quadrant q = quadrantOf(twips);
    if (q.left)
        return 180 - q.a;
    return q.below ? q.a + 360 : q.a;
}

// A drag started at 350 that crosses to 10 above the line yields 370, a delta of 20 instead of
// −340. Started at 10 and moved to 10 below the line, it yields −10, a delta of −20.
int sealDragAngle(QPoint twips, float dragStartAngle)
{
    const Quadrant q = quadrantOf(twips);
    if (q.left)
        return 180 - q.a;
    if (!q.below)
        return dragStartAngle > 270.0f && dragStartAngle < 360.0f ? q.a + 360 : q.a;
    const bool startedUpperRight = dragStartAngle >= 0.0f && dragStartAngle < 90.0f;
    return startedUpperRight ? q.a : q.a + 360;
}

// 350 becomes −10, the same direction reached by the shorter turn.
int previewAngle(int angle)
{
    if (angle > 179)
        return angle - 360;
    if (angle < -179)
        return angle + 360;
    return angle;
}

QImage turnedSeal(const QImage& picStamp, int angle)
{
    const int turn = previewAngle(angle);
    if (picStamp.isNull() || turn == 0)
        return picStamp;
    // The rotation takes hundredths of a degree, hence the factor of 100.
    return image::rotateHundredths(picStamp.convertToFormat(QImage::Format_RGB32), turn * 100, Qt::white);
}

QImage sealOnScreen(const QImage& picStamp, QSize boxTwips, int twipsPerPixelX, int twipsPerPixelY,
                    double pixelRatio)
{
    if (picStamp.isNull() || twipsPerPixelX <= 0 || twipsPerPixelY <= 0 || pixelRatio <= 0)
        return {};
    // The ratio goes in before rounding: 2235 twips at 15 per pixel and ratio 1.5 give 223.5, so
    // 224. The minimum of 1 keeps a tiny seal from scaling to nothing.
    const auto pixels = [pixelRatio](int twips, int tpp) {
        return std::max(1, roundHalfEven(double(twips) * pixelRatio / tpp));
    };
    const QSize size(pixels(boxTwips.width(), twipsPerPixelX), pixels(boxTwips.height(), twipsPerPixelY));
    QImage shown = picStamp.size() == size
                       ? picStamp
                       : picStamp.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    shown.setDevicePixelRatio(pixelRatio);
    return shown;
}

// Each side grows by its own pixel ratio: 1500 twips for 100 pixels become 2115 when the turned
// picture has 141. The empty check also prevents a division by zero.
QSize turnedBoxTwips(QSize boxTwips, QSize picturePixels, QSize turnedPixels)
{
    if (picturePixels.isEmpty() || picturePixels == turnedPixels)
        return boxTwips;
    return {roundHalfEven(double(boxTwips.width()) * turnedPixels.width() / picturePixels.width()),
            roundHalfEven(double(boxTwips.height()) * turnedPixels.height() / picturePixels.height())};
}

QImage centredPreview(const QImage& picture, QSize previewPixels, double pixelRatio)
{
    const QSize pixels = platform::devicePixels(previewPixels, pixelRatio);
    QImage preview(pixels, QImage::Format_RGB32);
    if (preview.isNull())
        return {};
    preview.fill(Qt::white);
    if (!picture.isNull()) {
        // Negative for a picture wider than the preview, so both edges are cut equally. A width of
        // 149 and a picture of 100 give 24.5, rounded to 24.
        const int left = roundHalfEven(pixels.width() / 2.0 - picture.width() / 2.0);
        const int top = roundHalfEven(pixels.height() / 2.0 - picture.height() / 2.0);
        QImage samePixels = picture;
        // With ratio 1 on both images the painter copies pixel for pixel; the preview gets its
        // real ratio only after painting.
        samePixels.setDevicePixelRatio(1.0);
        QPainter painter(&preview);
        painter.drawImage(left, top, samePixels);
    }
    preview.setDevicePixelRatio(pixelRatio);
    return preview;
}

QImage RotateSealPreview(const QImage& picStamp, int angle, QSize previewPixels, double pixelRatio)
{
    return centredPreview(turnedSeal(picStamp, angle), previewPixels, pixelRatio);
}

void SealDrag::press(QPoint twips)
{
    dragStartAngle = float(sealPointerAngle(twips));
    dragDelta = 0.0f;
    active = true;
}

// The delta is taken afresh from the start angle on each move, so rounding does not build up, and
// sealAngle stays unchanged until release.
int SealDrag::move(QPoint twips)
{
    dragDelta = float(sealDragAngle(twips, dragStartAngle)) - dragStartAngle;
    return roundHalfEven(double(sealAngle) + double(dragDelta));
}

void SealDrag::release()
{
    active = false;
    // An angle of 350 with a delta of 20 gives 370 and is stored as 10; exactly 360 or −360 stays
    // as it is.
    int angle = roundHalfEven(double(sealAngle) + double(dragDelta));
    // One drag turns less than a full turn and a quarter either way, so this runs at most twice.
    while (angle > 360)
        angle -= 360;
    while (angle < -360)
        angle += 360;
    sealAngle = qint16(angle);
    dragDelta = 0.0f;
}

} // namespace tw::inserts
