// Draws the form image over the page: magnified, shifted, and turned to the paper's orientation.
#pragma once

#include "print/PaperGeometry.h"

#include <QImage>
#include <QRect>

namespace tw::app {

using print::kA4PaperCode;
using print::kPageShortTwips;
using print::PaperGeometry;

struct FormPlacementInput {
    PaperGeometry paper;
    int magnification = 100; // per cent
    double shiftXmm = 0.0;
    double shiftYmm = 0.0;
    int tppX = 15;
    int tppY = 15;
    double pixelRatio = 1.0; // device pixels of the canvas per screen pixel
};

struct FormPlacement {
    int quarterTurn = 0; // 0, 90 or 270: the turn applied before stretching
    QRect target;        // pixels on the canvas
};

// Where the form image of `imageSize` pixels goes on the canvas.
FormPlacement placeFormImage(QSize imageSize, const FormPlacementInput& in);

// The canvas background: white, with the form image turned and stretched (half-tone) into place;
// `canvasPixels` are device pixels, the pixel ratio times the screen pixels the placement is in.
QImage composeFormBackground(const QImage& formImage, const FormPlacementInput& in, QSize canvasPixels);

} // namespace tw::app
