// Everything one print job reads: the overlay, the form image and its placement, the paper, the screen units.
#pragma once

#include "overlay/Overlay.h"
#include "print/PaperGeometry.h"
#include "print/PrintCalibration.h"

#include <QString>

#include <optional>

namespace tw::print {

struct PrintJobInput {
    overlay::Overlay overlay;         // texts, rotations, figure rows and their pictures

    QString formImagePath;            // the form image store file
    bool formImagePresent = false;    // a form image is shown under the overlay
    bool IncludeFormImage = false;    // the caller asks for the form image on this job
    bool formImageWide = false;       // wider than high, as found when the page was set up

    int magnification = 100;          // per cent of the page's width and height
    double shiftXmm = 0.0;            // right (negative: left)
    double shiftYmm = 0.0;            // down (negative: up)

    PaperGeometry geometry;           // paper size, physical offsets, orientation, paper code

    int twipsPerPixelX = 15;          // the screen's P
    int twipsPerPixelY = 15;          // the screen's Q

    QString documentName;             // the job's name in the print queue
    int copies = 1;                   // dmCopies

    // The printer's calibration: the printed page is drawn through its correction. Only jobs sent
    // to that printer carry it; the screen, the preview and the page export show the intended sheet.
    std::optional<PrintCalibration> calibration;

    bool landscape() const { return geometry.landscape(); }
    int paperCode() const { return geometry.paperSizeCode; }
    bool printsFormImage() const { return formImagePresent && IncludeFormImage; }
};

} // namespace tw::print
