// Measuring the paper: printer pixels to twips, the geometry from a printer's measurements, and the no-printer paper.
#include "print/PaperMeasurement.h"

#include <QPrinter>

#include <gtest/gtest.h>

using namespace tw::print;

namespace {

// Checks how pixel measurements become paper geometry in twips, 1440 to the inch. A table first
// fixes the rounding of a single length, and a second table then puts whole sets of measurements
// through paperGeometryFor, which must give the same rounding for widths, heights and offsets.
// Later tests give it nothing usable to measure, or an odd orientation. The last ones start from a
// real QPrinter writing PDF, so that measurePrinter and paperGeometryFor are tested as a chain:
// printer to pixels, pixels to twips.
struct TwipsCase {
    qint64 pixels;
    int dpi;
    qint32 twips;
};

class PrinterPixelsToTwips : public ::testing::TestWithParam<TwipsCase> {};

TEST_P(PrinterPixelsToTwips, TakesTheWholePartAfterAddingAHalf)
{
    // The expected value is pixels × 1440 / dpi, plus 0.5, cut to a whole number. For 4961 px at
    // 600 dpi that is 11906.4 + 0.5 = 11906.9, so 11906. For −1 px at 960 dpi it is −1.5 + 0.5 =
    // −1, where rounding halves away from zero would give −2.
    const TwipsCase c = GetParam();
    EXPECT_EQ(printerPixelsToTwips(c.pixels, c.dpi), c.twips);
}

INSTANTIATE_TEST_SUITE_P(Values, PrinterPixelsToTwips,
                         ::testing::Values(TwipsCase{4961, 600, 11906}, // 11906.4
                                           TwipsCase{7016, 600, 16838}, // 16838.4
                                           TwipsCase{101, 600, 242},    // 242.4
                                           TwipsCase{1, 960, 2},        // 1.5: halves go up
                                           TwipsCase{3, 960, 5},        // 4.5
                                           TwipsCase{1, 2880, 1},       // 0.5
                                           TwipsCase{-1, 960, -1},      // -1.5 → -1
                                           TwipsCase{0, 300, 0}, TwipsCase{2480, 300, 11904}));

struct GeometryCase {
    const char* what;
    PrinterMeasurements measured;
    qint16 orientation;
    PaperGeometry expected;
};

class GeometryFromPrinter : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(GeometryFromPrinter, ConvertsEveryMeasure)
{
    const GeometryCase c = GetParam();
    PrinterSettingsRecord record;
    record.dmOrientation = c.orientation;
    // Orientation and paper code reach the geometry through the settings record, not through the
    // measurements, so the expected code is fed in here and must come out unchanged.
    record.dmPaperSize = qint16(c.expected.paperSizeCode);
    const PaperGeometry g = paperGeometryFor(c.measured, record);
    EXPECT_EQ(g.paperWidth, c.expected.paperWidth) << c.what;
    EXPECT_EQ(g.paperHeight, c.expected.paperHeight) << c.what;
    EXPECT_EQ(g.offsetX, c.expected.offsetX) << c.what;
    EXPECT_EQ(g.offsetY, c.expected.offsetY) << c.what;
    EXPECT_EQ(g.printableWidth, c.expected.printableWidth) << c.what;
    EXPECT_EQ(g.printableHeight, c.expected.printableHeight) << c.what;
    EXPECT_EQ(g.orientation, c.expected.orientation) << c.what;
    EXPECT_EQ(g.paperSizeCode, c.expected.paperSizeCode) << c.what;
}

// Measurements are listed as paper width and height, offsets, printable width and height, then the
// resolution across and down. In the B5 row a horizontal pixel is 1440 / 1200 = 1.2 twips and a
// vertical one 2.4, so 200 px across and 100 px down would be the same length. Mixing up the two
// resolutions would double or halve a result.
INSTANTIATE_TEST_SUITE_P(
    Printers, GeometryFromPrinter,
    ::testing::Values(
        // A4 portrait at 600 dpi with 4.2 mm (100 px) unprintable margins.
        GeometryCase{"A4 portrait 600 dpi", {4961, 7016, 100, 100, 4761, 6816, 600, 600}, 1,
                     {11906, 16838, 240, 240, 11426, 16358, 1, 9}},
        GeometryCase{"A4 landscape 600 dpi", {7016, 4961, 101, 99, 6814, 4763, 600, 600}, 2,
                     {16838, 11906, 242, 238, 16354, 11431, 2, 9}},
        // Different resolutions across and down.
        GeometryCase{"B5 1200x600 dpi", {8598, 6071, 200, 50, 8198, 5971, 1200, 600}, 1,
                     {10318, 14570, 240, 120, 9838, 14330, 1, 13}}));

TEST(GeometryWithoutPrinter, PaperIs16900SquareAndTheRestStays)
{
    PrinterSettingsRecord record;
    record.dmOrientation = 2;
    record.dmPaperSize = 11;
    PaperGeometry previous;
    previous.offsetX = 300;
    previous.printableHeight = 9000;
    // Three ways of having no usable printer: no measurements at all, a resolution of zero, which
    // cannot be divided by, and a paper size of zero at a valid resolution. In each case offsets
    // and printable size are carried over from the previous geometry, while orientation and paper
    // code still follow the record.
    for (const std::optional<PrinterMeasurements>& measured :
         {std::optional<PrinterMeasurements>(), std::optional(PrinterMeasurements{4961, 7016, 0, 0, 4961, 7016, 0, 0}),
          std::optional(PrinterMeasurements{0, 0, 0, 0, 0, 0, 600, 600})}) {
        const PaperGeometry g = paperGeometryFor(measured, record, previous);
        EXPECT_EQ(g.paperWidth, 16900);
        EXPECT_EQ(g.paperHeight, 16900);
        EXPECT_EQ(g.offsetX, 300);
        EXPECT_EQ(g.printableHeight, 9000);
        EXPECT_EQ(g.orientation, 2);
        EXPECT_EQ(g.paperSizeCode, 11);
    }
}

TEST(GeometryOrientation, OtherThanLandscapeCountsAsPortrait)
{
    PrinterSettingsRecord record;
    // Zero is neither portrait (1) nor landscape (2), and must come out as 1 rather than be passed
    // through.
    record.dmOrientation = 0;
    EXPECT_EQ(paperGeometryFor(std::nullopt, record).orientation, 1);
}

TEST(MeasureQtPrinter, PdfPrinterGivesPaperAndMarginsInWholePixels)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // Qt returns false and keeps the old margins when the new ones do not fit, so the test stops
    // here instead of failing later on misleading numbers.
    ASSERT_TRUE(printer.setPageMargins(QMarginsF(10, 20, 10, 20), QPageLayout::Millimeter));

    const auto measured = measurePrinter(printer);
    ASSERT_TRUE(measured.has_value());
    PrinterSettingsRecord record;
    const PaperGeometry g = paperGeometryFor(measured, record);
    // 210 × 297 mm at 600 dpi: 4961 × 7016 px; margins 10 and 20 mm: 236 and 472 px.
    EXPECT_EQ(g.paperWidth, 11906);
    EXPECT_EQ(g.paperHeight, 16838);
    // Rounding happens twice, first to whole pixels and then to twips: 10 mm is 236.2 px, taken as
    // 236, and 236 × 2.4 = 566.4 gives 566. Converting the millimetres directly would give 566.9
    // and so 567.
    EXPECT_EQ(g.offsetX, 566);
    EXPECT_EQ(g.offsetY, 1133);
    // 4961 − 2 × 236 = 4489 px; 7016 − 2 × 472 = 6072 px.
    EXPECT_EQ(g.printableWidth, 10774);
    EXPECT_EQ(g.printableHeight, 14573);
}

} // namespace

namespace {

TEST(MeasureQtPrinter, LandscapePaperIsMeasuredAcross)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    ASSERT_TRUE(printer.setPageMargins(QMarginsF(10, 20, 10, 20), QPageLayout::Millimeter));

    PrinterSettingsRecord record;
    // The printer's own page layout turns the measured width and height. The orientation field
    // comes from the record, so it has to be set separately to agree with the layout.
    record.dmOrientation = 2;
    const PaperGeometry g = paperGeometryFor(measurePrinter(printer), record);
    EXPECT_EQ(g.paperWidth, 16838);
    EXPECT_EQ(g.paperHeight, 11906);
    EXPECT_EQ(g.offsetX, 566);  // margins belong to the page as it lies
    EXPECT_EQ(g.offsetY, 1133);
    EXPECT_EQ(g.orientation, 2);
}

} // namespace
