// The calibration sheet: four cross marks 20 mm in from the edges, millimetre rulers, the printer's name, the date and what to measure.
#pragma once

#include "print/PrinterSettingsRecord.h"

#include <QDate>
#include <QSizeF>
#include <QString>

class QPainter;
class QPrinter;

namespace tw::print {

// The sheet is drawn in hundredths of a millimetre from the sheet's top-left corner.
inline constexpr double kSheetUnitsPerMm = 100.0;
inline constexpr double kSheetMarkArmMm = 5.0;    // each arm of a cross, from its centre
inline constexpr double kSheetLineWidthMm = 0.15; // the crosses' and the rulers' lines
inline constexpr double kSheetRulerMm = 10.0;     // the rulers' base lines, this far in from the top and left edges

// What the sheet shows besides its marks.
struct CalibrationSheetContent {
    QSizeF paperMm;      // portrait: width ≤ height
    QString printerName;
    QDate date;
};

// The portrait paper of the record's settings (A4 when the record names none).
QSizeF sheetPaperMm(const PrinterSettingsRecord& record);

// The lines of instruction printed on the sheet, with the nominal lengths of this paper.
QStringList calibrationSheetInstructions(QSizeF paperMm);

// Paints the sheet on a painter whose unit is kSheetUnitsPerMm⁻¹ mm from the sheet's top-left
// corner: the crosses at kCalibrationMarkInsetMm from each edge, a ruler along the top and one
// along the left edge numbered in millimetres from the sheet's edges (each 10 mm in, where every
// printer can print), the title, the printer's name, the date, the paper and the instructions.
void paintCalibrationSheet(QPainter& painter, const CalibrationSheetContent& content);

// Prints the sheet, one copy, portrait and uncalibrated, on the printer with the paper it has
// (full-page mode: the painter's origin is the sheet's corner). The job is named
// "印刷位置の補正用紙". False when the printer could not be started.
bool printCalibrationSheet(QPrinter& printer, const QString& printerName, const QDate& date);

} // namespace tw::print
