// Straightening a scanned seal by dragging on the preview: the pointer's angle, the drag, the turned preview.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QtGlobal>

namespace tw::inserts {

// The preview box Picture1: 2235 × 2235 twips, its centre taken as (1118, 1118).
inline constexpr int SealPreviewTwips = 2235;
inline constexpr int SealPreviewCentreTwips = 1118;

// The preview's size in screen pixels.
QSize sealPreviewPixels(int twipsPerPixelX, int twipsPerPixelY);

// The pointer's angle about the centre, in degrees counter-clockwise from the right, 0 … 360
// (as the pointer moves round, right above the centre is near 0, right below it near 360). Uses
// 180 / 3.14 for the conversion, and a centre x of 1117 when the pointer's x is exactly 1118.
int sealPointerAngle(QPoint twips);

// The angle while dragging: as sealPointerAngle, except that right above the centre it is + 360
// when the drag started between 270 and 360 (both excluded), and right below it only + 360 when
// the drag did not start in [0, 90): so crossing the 0/360 line keeps the angle continuous.
int sealDragAngle(QPoint twips, float dragStartAngle);

// An angle brought once into −179 … 179 (above 179: − 360; below −179: + 360).
int previewAngle(int angle);

// The seal turned by a whole number of degrees (brought into −179 … 179 first; positive angles turn
// counter-clockwise), white where the turned picture leaves corners; the picture itself at 0.
QImage turnedSeal(const QImage& picStamp, int angle);

// The seal at its size on the screen: its box in screen pixels (twips / twips per pixel, halves to
// even, at least 1) times the pixel ratio, reduced smoothly from its own pixels (which are kept
// when they are that size already). The result carries the pixel ratio.
QImage sealOnScreen(const QImage& picStamp, QSize boxTwips, int twipsPerPixelX, int twipsPerPixelY,
                    double pixelRatio = 1.0);

// The box of a seal turned as turnedSeal turns it: the box grows with the picture, side by side
// (twips per pixel kept), halves to even.
QSize turnedBoxTwips(QSize boxTwips, QSize picturePixels, QSize turnedPixels);

// The preview: white, with the picture centred in it (left = preview width / 2 − picture width / 2,
// top likewise; parts outside the box are cut off). At a pixel ratio above 1 the preview holds that
// many pixels per screen pixel (which it carries), the picture's pixels taken as the preview's.
QImage centredPreview(const QImage& picture, QSize previewPixels, double pixelRatio = 1.0);

// RotateSealPreview: the preview showing picStamp turned by the angle.
QImage RotateSealPreview(const QImage& picStamp, int angle, QSize previewPixels, double pixelRatio = 1.0);

// The drag on the preview that sets SealAngle.
struct SealDrag {
    qint16 sealAngle = 0;        // SealAngle: −360 … 360
    float dragStartAngle = 0.0f; // DragStartAngle
    float dragDelta = 0.0f;      // DragDelta
    bool active = false;         // a left press started a drag that has not been released

    // Left button down: the start angle. The delta starts at 0, so a click without a move turns
    // nothing.
    void press(QPoint twips);
    // A move with the left button held: the new delta; returns the angle the preview shows,
    // SealAngle + DragDelta rounded (halves to even).
    int move(QPoint twips);
    // Button up: SealAngle + DragDelta rounded (halves to even), kept within −360 … 360.
    void release();
    // Everything back to 0 (a new picture).
    void reset() { *this = SealDrag(); }
};

} // namespace tw::inserts
