// A printer's calibration: from the four lengths measured on its calibration sheet to the shift and scale that make printed pages land where intended.
#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <array>
#include <optional>

namespace tw::platform {
class SettingsStore;
}

namespace tw::print {

// The calibration sheet is printed portrait. Its four cross marks stand 20 mm in from the
// sheet's edges: top-left (20, 20), top-right (W − 20, 20), bottom-left (20, H − 20) and
// bottom-right (W − 20, H − 20) in millimetres from the sheet's top-left corner, W × H the
// portrait paper size (on A4 the corners of a 170 × 257 mm rectangle).
inline constexpr double kCalibrationMarkInsetMm = 20.0;
inline constexpr double kMaxCalibrationOffsetMm = 15.0;
inline constexpr double kMinCalibrationScale = 0.97;
inline constexpr double kMaxCalibrationScale = 1.03;

// How a printer misplaces a page, measured on the portrait calibration sheet. The printer is
// taken to shift the page and stretch it along each edge, so the point meant for (x, y) mm
// lands at
//     x' = 20 + offsetXmm + scaleX · (x − 20),    y' = 20 + offsetYmm + scaleY · (y − 20),
// which puts the top-left mark at (20 + offsetX, 20 + offsetY) and the other marks at their
// measured distances from it.
struct PrintCalibration {
    double offsetXmm = 0.0; // the top-left mark's distance from the left edge − 20: positive when the page came out to the right
    double offsetYmm = 0.0; // the same from the top edge: positive when it came out low
    double scaleX = 1.0;    // measured / intended distance between the top marks (1.004: 100.4 % wide)
    double scaleY = 1.0;    // measured / intended distance between the left marks

    bool operator==(const PrintCalibration&) const = default;

    // Where the printer puts the point meant for `intendedMm` (the model above).
    QPointF printedPositionMm(QPointF intendedMm) const;

    // The stored text: "1;<offsetX>;<offsetY>;<scaleX>;<scaleY>", numbers with a period.
    QString toText() const;
    // nullopt for anything else: another count of parts, a number that is not one, another
    // version, values outside the accepted ranges.
    static std::optional<PrintCalibration> fromText(const QString& text);
};

// The four fields of the calibration window, in order.
enum class CalibrationField {
    LeftToMark,       // the sheet's left edge to the top-left mark
    TopToMark,        // the sheet's top edge to the top-left mark
    MarkToRightMark,  // top-left mark to top-right mark
    MarkToBottomMark, // top-left mark to bottom-left mark
};
inline constexpr int kCalibrationFieldCount = 4;

// The field's caption: "左端から左上の印まで (mm)" and so on.
QString calibrationFieldLabel(CalibrationField field);

struct CalibrationResult {
    std::optional<PrintCalibration> calibration; // set when the measurements are accepted
    std::optional<CalibrationField> field;       // the field to put the focus on when refused
    QString message;                             // Japanese, when refused

    bool ok() const { return calibration.has_value(); }
};

// The calibration for the four texts typed in the fields (millimetres; blanks around them and
// full-width digits are accepted), measured on a sheet of `portraitPaperMm`:
//     offsetX = left − 20, offsetY = top − 20,
//     scaleX = across / (W − 40), scaleY = down / (H − 40).
// Refused: an empty field or one that is not a number ("数値を入力してください。", that
// field), an offset beyond ±15 mm (the left or top field), a scale outside 97–103 % (the
// distance field), paper of 40 mm or less on a side (no field).
CalibrationResult calibrationFromMeasurements(const std::array<QString, kCalibrationFieldCount>& texts,
                                              QSizeF portraitPaperMm);

// The four lengths the calibration was made from, for showing a stored calibration in the fields.
std::array<double, kCalibrationFieldCount> measurementsOf(const PrintCalibration& calibration,
                                                          QSizeF portraitPaperMm);

// The correction a print job applies: it maps a point of the intended page (millimetres from
// the sheet's top-left corner) to where it has to be drawn so that the printer puts it back
// where intended. Inverting the model above:
//     xd = (x − 20 − offsetX) / scaleX + 20,    yd = (y − 20 − offsetY) / scaleY + 20,
// so that printedPositionMm(xd, yd) = (x, y): every mark lands exactly 20 mm from the edges.
//
// A landscape page (`pagePaperMm` wider than high) is taken to lie on the portrait sheet the
// way IPP defines landscape: the page turned 90° counter-clockwise, its top along the sheet's
// left edge, so the page point (u, v) is the sheet point (v, H − u). The correction is the
// portrait one carried over by that turn. A driver that turns the other way needs the opposite turn.
QTransform calibrationTransformMm(const PrintCalibration& calibration, QSizeF pagePaperMm);
// The same in device pixels counted from the paper's top-left corner (not from the printable
// area's), for a device of the given resolution: pixels × 25.4 / dpi are millimetres.
QTransform calibrationTransform(const PrintCalibration& calibration, QSizeF pagePaperMm, double dpiX, double dpiY);

// Stored in section "Printer" under "<printer name>\Calibration", beside the printer's settings
// record (stored under the bare name). Neither CUPS nor Windows allows a backslash in a
// printer's own name, so this key never is another printer's record, and readers that only
// look up printer names never see it.
QString calibrationKey(const QString& printerName);
// nullopt when none is stored, the name is empty, or the stored value is damaged (the page is
// then printed without calibration).
std::optional<PrintCalibration> LoadPrintCalibration(const platform::SettingsStore& store, const QString& printerName);
// False for an empty name or a failed write.
bool SavePrintCalibration(platform::SettingsStore& store, const QString& printerName,
                          const PrintCalibration& calibration);
// "リセット": removes the stored calibration; false only when the file could not be saved.
bool ClearPrintCalibration(platform::SettingsStore& store, const QString& printerName);

} // namespace tw::print
