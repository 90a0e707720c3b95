// The page bitmap of a print job: the form image and every figure row at a multiple of screen resolution.
#pragma once

#include "print/job/PrintJobInput.h"

#include <QImage>
#include <QRect>
#include <QSize>

namespace tw::print {

// The program converts millimetres with 56.7 twips each.
inline constexpr double kTwipsPerMm = 56.7;

// Scales tried for the page bitmap, highest first: 4.0, 3.8, … 1.0.
inline constexpr int kFirstScaleTenths = 40;
inline constexpr int kLastScaleTenths = 10;
inline constexpr int kScaleStepTenths = 2;

// What the composition may allocate for the page bitmap and the turned form image.
struct ComposeLimits {
    qint64 maxImageBytes = qint64(256) * 1024 * 1024; // 4 bytes per pixel
};

// How the form image goes onto the page bitmap at one scale.
struct FormPlacement {
    int quarterTurn = 0;        // 0, 90 (counter-clockwise) or -90 before stretching
    QRect target;               // bitmap pixels
    bool bottomAligned = false; // landscape non-A4 paper with a portrait image: placed up from the paper's bottom
};

enum class ComposeStatus {
    Ok,
    NoBitmap, // not even the smallest page bitmap (or the form image on it) could be made
};

struct ComposedPage {
    ComposeStatus status = ComposeStatus::NoBitmap;
    QImage image;               // RGB32, the A4 page in the paper's orientation; null on NoBitmap
    double scale = 0.0;         // s: the bitmap is the page at s times the screen's pixel size
    bool formImageRead = false; // the form image was read and placed
    bool formImageLeftOut = false; // read, but could not be placed at any scale: the page is without it
    bool bottomAligned = false;
};

// The page bitmap's size at scale s: the page's twips over the screen's twips per pixel, times s,
// halves away from zero (3175 × 4491 for portrait A4 at 15 twips per pixel and s = 4).
QSize pageBitmapSize(const PrintJobInput& in, double scale);

// Where the form image of `in` lies on the page bitmap at scale s, and how it is turned first.
FormPlacement placeFormImageForPrint(const PrintJobInput& in, double scale);

// The figure row multiplied by s: both points and the width, halves to even; the rest unchanged.
overlay::FigureRow scaledFigureRow(const overlay::FigureRow& row, double scale);

// Composes the page bitmap: from white, the form image when the job prints it (magnified, shifted,
// turned to the paper's orientation), then every figure row in table order. The scale goes down
// from 4.0 in steps of 0.2 while the bitmap or the placed form image cannot be made within
// `limits`; a form image that cannot be read leaves the page white under the figures, and one that
// cannot be placed even at 1.0 is left out (formImageLeftOut) so that the overlay still prints. On a
// bottom-aligned page only the form image sits on the paper's bottom edge: figures, like the
// texts, keep the place they have on the page on screen.
ComposedPage composePage(const PrintJobInput& in, const ComposeLimits& limits = {});

} // namespace tw::print
