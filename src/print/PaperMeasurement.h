// Measuring the paper of the current printer: printer pixels to twips, and the paper geometry that follows.
#pragma once

#include "print/PaperGeometry.h"
#include "print/PrinterSettingsRecord.h"

#include <optional>

class QPrinter;

namespace tw::print {

constexpr int kNoPrinterPaperTwips = 16900; // paper side used when no printer can be measured

// What the printer reports, in its own pixels, for the paper in the chosen orientation.
struct PrinterMeasurements {
    int paperWidthPx = 0;
    int paperHeightPx = 0;
    int offsetXPx = 0; // physical offset of the printable area from the paper's top-left corner
    int offsetYPx = 0;
    int printableWidthPx = 0;
    int printableHeightPx = 0;
    int dpiX = 0;
    int dpiY = 0;

    bool usable() const { return dpiX > 0 && dpiY > 0 && paperWidthPx > 0 && paperHeightPx > 0; }
};

// Printer pixels to twips: the whole part of (pixels × 1440 / dpi + 0.5), computed exactly
// in integers so that, for example, 4961 px at 600 dpi (2.4 twips per pixel) gives 11906.
// dpi must be positive.
qint32 printerPixelsToTwips(qint64 pixels, int dpi);

// The paper geometry for the printer's measurements and settings. Without usable measurements
// the paper becomes 16900 × 16900 twips and the other measures stay as in `previous`.
// Orientation and paper code come from the record: orientation 2 when dmOrientation is 2, else 1.
PaperGeometry paperGeometryFor(const std::optional<PrinterMeasurements>& measured,
                               const PrinterSettingsRecord& record,
                               const PaperGeometry& previous = PaperGeometry::a4Default());

// The paper the record asks for before any printer has measured it (at start-up, until the printer
// has answered): its size in the record's orientation (A4 when the record names none), with the
// default margins of 240 twips.
PaperGeometry unmeasuredPaper(const PrinterSettingsRecord& record);

// The printer's measurements from its page layout (paper size and margins in millimetres, as
// whole pixels at its resolution, halves to even); nullopt for an invalid printer.
std::optional<PrinterMeasurements> measurePrinter(const QPrinter& printer);

} // namespace tw::print
