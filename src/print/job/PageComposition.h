// What a printed sheet holds beneath its texts: the form image in its place and the figure rows, drawn on the device itself at its own resolution.
#pragma once

#include "print/job/PrintJobInput.h"
#include "render/FigureRenderer.h"

#include <QImage>
#include <QRectF>

class QPainter;

namespace tw::print {

// Figure rows go to print four times enlarged over the screen's pixels, as the print bitmap of
// four times the screen's resolution always took them: its hatch spacing (16 of its pixels, 60
// twips) and hatch lines (3 of its pixels) are what prints, now in the device's own pixels.
inline constexpr double kPrintRowScale = 4.0;

// What a job may hold in memory: a form image whose decoded pixels would take more than this is
// left out (the overlay prints without it), and no page image (a PNG, a preview) larger than this
// is made.
struct ComposeLimits {
    qint64 maxImageBytes = qint64(256) * 1024 * 1024; // 4 bytes per pixel
};

// Where the form image lies on the sheet and how it is turned first.
struct FormPlacement {
    int quarterTurn = 0;        // 0, 90 (counter-clockwise) or -90 before stretching
    QRectF target;              // twips from the sheet's top-left corner
    bool bottomAligned = false; // landscape non-A4 paper with a portrait image: placed up from the paper's bottom
};

// The form image of `in` on the sheet: magnified and shifted as set for the copier, turned to the
// paper's orientation by its shape as found when the page was set up.
FormPlacement placeFormImageForPrint(const PrintJobInput& in);

// The form image as a job prints it: read once, with its own pixels and kind (1-bit, grey or
// colour), whatever the resolution of the device.
struct PrintedForm {
    QImage image;         // null when the job prints none, or it could not be read or held
    bool leftOut = false; // read, but larger than the job may hold: the page goes without it
};

// Reads the form image the job prints (none when it prints none; a file that cannot be read
// leaves the page white beneath the overlay, as before).
PrintedForm readPrintedForm(const PrintJobInput& in, const ComposeLimits& limits = {});

// The figure row multiplied by s: both points and the width, halves to even; the rest unchanged.
overlay::FigureRow scaledFigureRow(const overlay::FigureRow& row, double scale);

// How rows scaled by kPrintRowScale are drawn in the pixels of a device of `dpi` dots per inch.
render::TargetScale printTargetScale(const PrintJobInput& in, double dpi);

// Draws the form image and then every figure row in table order, on a painter whose unit is one
// twip from the sheet's top-left corner (its transform says where that is on the device). The form
// image is stretched over its place (smoothly where the device sets pixels; a PDF or a printer
// takes it whole, at its own resolution and kind); the figures are drawn in the device's own
// pixels, so that a 1-dot line is one clean line at any resolution, and their pictures whole.
// The pictures as drawn are kept in `pictures` when given: the pages of a job share them, so that a
// PDF or a printer gets each picture once, and a page image does not reduce it again.
void paintSheetBeneathTexts(QPainter& painter, const PrintJobInput& in, const PrintedForm& form,
                            render::PictureReductions* pictures = nullptr);

} // namespace tw::print
