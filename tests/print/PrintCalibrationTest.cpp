// A printer's calibration: measurements to shift and scale, the refused ones, the correction that puts marks back at 20 mm, and its stored form.
#include "print/PrintCalibration.h"

#include "platform/SettingsStore.h"
#include "print/PrinterSettingsRecord.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tw::print;
using tw::platform::SettingsStore;

namespace {

// Follows a printer calibration from four ruler readings to a corrected page and into the settings
// file. The readings are texts, parsed and range-checked into a shift and a scale for both
// directions. From these comes a transform that moves drawing the opposite way, so that the
// printer's own error brings it back into place. The tests check this by applying the transform
// and then printedPositionMm, which must return the starting point. The last groups store the
// calibration as text beside the printer's settings and treat a damaged value as no calibration.
const QSizeF kA4(210.0, 297.0);

// A sheet that came out 1.5 mm right, 0.8 mm low and 100.4 % wide: what a ruler shows on it.
const std::array<QString, 4> kExampleTexts = {QStringLiteral("21.5"), QStringLiteral("20.8"),
                                              QStringLiteral("170.68"), QStringLiteral("257")};

std::array<QString, 4> texts(const char* a, const char* b, const char* c, const char* d)
{
    // The source strings are UTF-8, which matters for the cases with full-width digits and
    // Japanese letters.
    return {QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c), QString::fromUtf8(d)};
}

} // namespace

TEST(PrintCalibration, SheetOutRightLowAndWideGivesOffsetsAndScale)
{
    // The marks are meant to sit 20 mm from the edges, so the shifts are 21.5 − 20 = 1.5 and 20.8
    // − 20 = 0.8. The distances should be 210 − 40 = 170 and 297 − 40 = 257, which gives scales of
    // 170.68 / 170 = 1.004 and 257 / 257 = 1.
    const CalibrationResult result = calibrationFromMeasurements(kExampleTexts, kA4);
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    EXPECT_NEAR(result.calibration->offsetXmm, 1.5, 1e-9);
    EXPECT_NEAR(result.calibration->offsetYmm, 0.8, 1e-9);
    EXPECT_NEAR(result.calibration->scaleX, 1.004, 1e-9);
    EXPECT_NEAR(result.calibration->scaleY, 1.0, 1e-9);
    EXPECT_TRUE(result.message.isEmpty());
}

TEST(PrintCalibration, CorrectedMarksLandTwentyMillimetresFromTheEdges)
{
    const PrintCalibration c = *calibrationFromMeasurements(kExampleTexts, kA4).calibration;
    // Scaling is centred on the upper left mark, not on the corner of the sheet, because that is
    // where the shift was measured. A point drawn at x prints at (x − 20) × 1.004 + 20 + 1.5.
    // Moving the centre to the corner would change the shift at the mark by 20 × 0.004 = 0.08 mm.
    const QTransform correction = calibrationTransformMm(c, kA4);
    // Where each mark is drawn, worked out by hand from (x − 20 − offset) / scale + 20 …
    struct Mark {
        QPointF intended;
        QPointF drawn;
    };
    const Mark marks[] = {
        {{20.0, 20.0}, {20.0 - 1.5 / 1.004, 19.2}}, // the shift is undone at the printer's own scale
        {{190.0, 20.0}, {168.5 / 1.004 + 20.0, 19.2}},
        {{20.0, 277.0}, {20.0 - 1.5 / 1.004, 276.2}},
        {{190.0, 277.0}, {168.5 / 1.004 + 20.0, 276.2}},
    };
    for (const Mark& m : marks) {
        const QPointF drawn = correction.map(m.intended);
        EXPECT_NEAR(drawn.x(), m.drawn.x(), 1e-9);
        EXPECT_NEAR(drawn.y(), m.drawn.y(), 1e-9);
        // … and the printer, shifting and stretching as measured, puts it back where intended.
        const QPointF printed = c.printedPositionMm(drawn);
        EXPECT_NEAR(printed.x(), m.intended.x(), 1e-9);
        EXPECT_NEAR(printed.y(), m.intended.y(), 1e-9);
    }
}

TEST(PrintCalibration, EveryPointOfTheSheetLandsWhereIntended)
{
    // Mixed signs, with one scale below 1 and one above, expose errors that the example could
    // hide, since its vertical scale is exactly 1. Both loops reach the far edge: 12 × 17.5 = 210
    // and 9 × 33 = 297, without rounding error in the steps.
    const PrintCalibration c{-2.3, 3.1, 0.985, 1.012};
    const QTransform correction = calibrationTransformMm(c, kA4);
    for (double x = 0.0; x <= 210.0; x += 17.5) {
        for (double y = 0.0; y <= 297.0; y += 33.0) {
            const QPointF printed = c.printedPositionMm(correction.map(QPointF(x, y)));
            EXPECT_NEAR(printed.x(), x, 1e-9);
            EXPECT_NEAR(printed.y(), y, 1e-9);
        }
    }
}

TEST(PrintCalibration, NoCorrectionForAPerfectPrinter)
{
    EXPECT_TRUE(calibrationTransformMm(PrintCalibration{}, kA4).isIdentity());
    // On a landscape page the correction involves turning to the portrait sheet and back, and the
    // two turns must cancel out completely.
    EXPECT_TRUE(calibrationTransformMm(PrintCalibration{}, kA4.transposed()).isIdentity());
}

TEST(PrintCalibration, LandscapePageIsCorrectedOnTheTurnedSheet)
{
    const PrintCalibration c = *calibrationFromMeasurements(kExampleTexts, kA4).calibration;
    const QSizeF landscape = kA4.transposed(); // 297 × 210
    const QTransform correction = calibrationTransformMm(c, landscape);
    // The landscape page point (u, v) lies on the portrait sheet at (v, 297 − u).
    auto toSheet = [](QPointF p) { return QPointF(p.y(), 297.0 - p.x()); };
    for (const QPointF intended : {QPointF(20, 20), QPointF(277, 20), QPointF(20, 190), QPointF(150.5, 99.25)}) {
        const QPointF printedOnSheet = c.printedPositionMm(toSheet(correction.map(intended)));
        const QPointF wanted = toSheet(intended);
        EXPECT_NEAR(printedOnSheet.x(), wanted.x(), 1e-9);
        EXPECT_NEAR(printedOnSheet.y(), wanted.y(), 1e-9);
    }
}

TEST(PrintCalibration, DevicePixelTransformMatchesMillimetres)
{
    const PrintCalibration c = *calibrationFromMeasurements(kExampleTexts, kA4).calibration;
    const double dpi = 600.0;
    const QTransform pixels = calibrationTransform(c, kA4, dpi, dpi);
    const QPointF intendedMm(190.0, 277.0);
    const QPointF drawnMm = calibrationTransformMm(c, kA4).map(intendedMm);
    // The pixel transform takes and returns device pixels, so the point is converted before
    // mapping. 190 mm at 600 dpi is about 4488 px. The scale factors are the same in both units,
    // while the shift has to be multiplied by dpi / 25.4.
    const QPointF drawnPx = pixels.map(intendedMm * dpi / 25.4);
    EXPECT_NEAR(drawnPx.x(), drawnMm.x() * dpi / 25.4, 1e-6);
    EXPECT_NEAR(drawnPx.y(), drawnMm.y() * dpi / 25.4, 1e-6);
}

TEST(PrintCalibration, StoredLengthsComeBackForTheFields)
{
    const PrintCalibration c = *calibrationFromMeasurements(kExampleTexts, kA4).calibration;
    // The reverse of calibrationFromMeasurements, in the same field order: 20 + 1.5, 20 + 0.8, 170
    // × 1.004 and 257 × 1. It needs the same paper size as before, as the expected distances
    // depend on it.
    const auto mm = measurementsOf(c, kA4);
    EXPECT_NEAR(mm[0], 21.5, 1e-9);
    EXPECT_NEAR(mm[1], 20.8, 1e-9);
    EXPECT_NEAR(mm[2], 170.68, 1e-9);
    EXPECT_NEAR(mm[3], 257.0, 1e-9);
}

struct MeasurementCase {
    const char* name;
    std::array<QString, 4> texts;
    QSizeF paper;
    bool accepted;
    int field;               // −1: none
    const char* messagePart; // UTF-8
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MeasurementCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const MeasurementCase& c, std::ostream* os) { *os << c.name; }

class CalibrationMeasurementTest : public ::testing::TestWithParam<MeasurementCase> {};

TEST_P(CalibrationMeasurementTest, AcceptsOrRefusesNamingTheField)
{
    const MeasurementCase& c = GetParam();
    const CalibrationResult result = calibrationFromMeasurements(c.texts, c.paper);
    EXPECT_EQ(result.ok(), c.accepted) << result.message.toStdString();
    if (c.accepted)
        return;
    // Presence is checked before the value is read. A refusal can come without a field, when the
    // paper and not an entered text is the cause.
    ASSERT_EQ(result.field.has_value(), c.field >= 0);
    if (c.field >= 0) {
        // The enum values double as indexes into the four texts: 0 and 1 are the distances from
        // the edges, 2 and 3 those between the marks.
        EXPECT_EQ(int(*result.field), c.field);
    }
    EXPECT_TRUE(result.message.contains(QString::fromUtf8(c.messagePart))) << result.message.toStdString();
}

// The limits themselves are accepted: 35 − 20 = 15 and 5 − 20 = −15 mm, and 164.9 / 170 = 0.97 and
// 175.1 / 170 = 1.03, so rounding in the division must not tip them over. Just outside, 164.8 /
// 170 gives the 96.9 % in the message. Paper 40 mm wide leaves 40 − 2 × 20 = 0 between the marks,
// and no scale can be worked out. Case names become part of the test names, so they must be unique
// and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Fields, CalibrationMeasurementTest,
    ::testing::Values(
        MeasurementCase{"Example", kExampleTexts, kA4, true, -1, ""},
        MeasurementCase{"BlanksAndFullWidthDigits", texts(" 21.5 ", "２０．８", "170.7", "２５７"), kA4, true, -1, ""},
        MeasurementCase{"EmptyField", texts("21.5", "", "170", "257"), kA4, false, 1, "数値を入力してください。"},
        MeasurementCase{"BlankField", texts("21.5", "20", "  ", "257"), kA4, false, 2, "数値を入力してください。"},
        MeasurementCase{"Letters", texts("約20", "20", "170", "257"), kA4, false, 0, "数値を入力してください。"},
        MeasurementCase{"CommaDecimal", texts("20", "20", "170", "257,5"), kA4, false, 3, "数値を入力してください。"},
        MeasurementCase{"Exponent", texts("2e1", "20", "170", "257"), kA4, false, 0, "数値を入力してください。"},
        MeasurementCase{"FirstBadFieldNamed", texts("x", "y", "170", "257"), kA4, false, 0, "数値を入力してください。"},
        MeasurementCase{"OffsetOfFifteenAccepted", texts("35", "5", "170", "257"), kA4, true, -1, ""},
        MeasurementCase{"OffsetPastFifteenRight", texts("35.1", "20", "170", "257"), kA4, false, 0, "左右のずれが 15.1 mm"},
        MeasurementCase{"OffsetPastFifteenUp", texts("20", "4.9", "170", "257"), kA4, false, 1, "上下のずれが -15.1 mm"},
        MeasurementCase{"ScaleOf97Accepted", texts("20", "20", "164.9", "249.29"), kA4, true, -1, ""},
        MeasurementCase{"ScaleOf103Accepted", texts("20", "20", "175.1", "264.71"), kA4, true, -1, ""},
        MeasurementCase{"ScaleBelow97Across", texts("20", "20", "164.8", "257"), kA4, false, 2, "横の倍率が 96.9 %"},
        MeasurementCase{"ScaleAbove103Down", texts("20", "20", "170", "265"), kA4, false, 3, "縦の倍率が 103.1 %"},
        MeasurementCase{"ZeroDistance", texts("20", "20", "0", "257"), kA4, false, 2, "97～103 %"},
        MeasurementCase{"PaperTooSmall", texts("20", "20", "1", "1"), QSizeF(40, 60), false, -1, "40 mm"},
        // B5 (182 × 257): the same 20 mm rule, distances 142 and 217.
        MeasurementCase{"OtherPaper", texts("20", "20", "142.5", "217"), QSizeF(182, 257), true, -1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintCalibration, FieldLabelsAreJapanese)
{
    // The first reading starts at the edge of the sheet and so carries the shift. The one below
    // runs from mark to mark, where a shift cancels out and the scale remains.
    EXPECT_EQ(calibrationFieldLabel(CalibrationField::LeftToMark), QStringLiteral("左端から左上の印まで"));
    EXPECT_EQ(calibrationFieldLabel(CalibrationField::MarkToBottomMark), QStringLiteral("左上の印から左下の印まで"));
}

TEST(PrintCalibration, TextRoundTrip)
{
    const PrintCalibration c{1.5, -0.8, 1.004, 0.9985};
    // The form is a leading 1, then the shifts across and down, then the scales across and down,
    // with a decimal point and no padding zeros. The comparison after reading back is exact, so
    // the written digits must be enough to restore the same doubles.
    EXPECT_EQ(c.toText(), QStringLiteral("1;1.5;-0.8;1.004;0.9985"));
    EXPECT_EQ(PrintCalibration::fromText(c.toText()), c);
    EXPECT_EQ(PrintCalibration{}.toText(), QStringLiteral("1;0;0;1;1"));
}

class DamagedCalibrationTextTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DamagedCalibrationTextTest, ReadsAsNone)
{
    EXPECT_EQ(PrintCalibration::fromText(QString::fromUtf8(GetParam())), std::nullopt);
}

// Covers too few and too many parts, a different leading number, a decimal comma, and values
// outside the limits for entered readings. 1e1 would be an allowed 10 mm but is refused for its
// notation. nan needs its own case because comparisons with it are false, so a test for being too
// large or too small would let it through. A scale of 0 would later be a divisor.
INSTANTIATE_TEST_SUITE_P(Texts, DamagedCalibrationTextTest,
                         ::testing::Values("", "1", "garbage", "1;1.5;0.8;1.004", "1;1.5;0.8;1.004;1;0",
                                           "2;1.5;0.8;1.004;1", "1;1.5;0.8;1.004;x", "1;1,5;0.8;1.004;1",
                                           "1;nan;0;1;1", "1;inf;0;1;1", "1;1e1;0;1;1", "1;16;0;1;1",
                                           "1;0;0;1.05;1", "1;0;0;1;0", "TWPS\x01"));

namespace {

// The path is built from the directory, so dir must stay declared before path. The directory is
// deleted along with this object, which is why the tests create it before the SettingsStore that
// uses the file.
struct Store {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Trawell.ini"));
};

} // namespace

TEST(PrintCalibrationStore, SavedBesideThePrinterSettingsWithoutTouchingThem)
{
    Store s;
    SettingsStore store(s.path);
    PrinterSettingsRecord record;
    record.dmOrientation = 2;
    record.dmCopies = 3;
    const QString printer = QStringLiteral("事務所のプリンタ");
    ASSERT_TRUE(SavePrinterSettings(store, printer, record));
    const PrintCalibration c{1.5, 0.8, 1.004, 1.0};
    ASSERT_TRUE(SavePrintCalibration(store, printer, c));

    // A fresh store, as the next run of the program reads the file.
    SettingsStore reread(s.path);
    EXPECT_EQ(LoadPrintCalibration(reread, printer), c);
    EXPECT_EQ(LoadPrinterSettings(reread, printer), record); // what older versions read still reads
    // The calibration has a key of its own, the printer name followed by a backslash and
    // Calibration, in the section that also holds the printer settings. Changing this key would
    // lose the calibrations users have already stored.
    EXPECT_EQ(reread.read(QStringLiteral("Printer"), printer + QStringLiteral("\\Calibration")), c.toText());
    EXPECT_EQ(LoadPrintCalibration(reread, QStringLiteral("別のプリンタ")), std::nullopt);
}

TEST(PrintCalibrationStore, ResetRemovesOnlyTheCalibration)
{
    Store s;
    SettingsStore store(s.path);
    const QString printer = QStringLiteral("PDF");
    ASSERT_TRUE(SavePrinterSettings(store, printer, PrinterSettingsRecord{}));
    ASSERT_TRUE(SavePrintCalibration(store, printer, PrintCalibration{1, 1, 1, 1}));
    // Clearing must remove the one calibration key and not whatever belongs to the printer, since
    // the settings saved above are still expected afterwards.
    ASSERT_TRUE(ClearPrintCalibration(store, printer));
    EXPECT_EQ(LoadPrintCalibration(store, printer), std::nullopt);
    EXPECT_TRUE(LoadPrinterSettings(store, printer).has_value());
}

TEST(PrintCalibrationStore, DamagedStoredValueMeansUncalibrated)
{
    Store s;
    {
        QFile file(s.path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // In the file a backslash within a key is doubled, and C++ escaping doubles it again,
        // hence four here for one in the key. The PDF entry has the right form but a shift of 99
        // mm, beyond the limit of 15. The Laser entry is not a calibration text at all. Leaving
        // the block closes the file, so its content is written out before the store reads it.
        file.write("[Printer]\nPDF\\\\Calibration=1;99;0;1;1\nLaser\\\\Calibration=\\bytes:AAEC\n");
    }
    const SettingsStore store(s.path);
    // Proves that the key was found under its unescaped name, so the empty result below comes from
    // the bad value and not from a missing entry.
    EXPECT_TRUE(store.contains(QStringLiteral("Printer"), QStringLiteral("PDF\\Calibration")));
    EXPECT_EQ(LoadPrintCalibration(store, QStringLiteral("PDF")), std::nullopt);
    EXPECT_EQ(LoadPrintCalibration(store, QStringLiteral("Laser")), std::nullopt);
}

TEST(PrintCalibrationStore, EmptyPrinterNameStoresNothing)
{
    Store s;
    SettingsStore store(s.path);
    // Without a name the key would belong to no particular printer. The save has to report failure
    // and leave the section empty, even though the calibration itself is valid.
    EXPECT_FALSE(SavePrintCalibration(store, QString(), PrintCalibration{}));
    EXPECT_EQ(LoadPrintCalibration(store, QString()), std::nullopt);
    EXPECT_TRUE(store.listSection(QStringLiteral("Printer")).isEmpty());
}
