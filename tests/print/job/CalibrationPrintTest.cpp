// Calibrated print jobs and the calibration sheet, printed to PDF files and read back at 600 dpi.
#include "PrintJobTestSupport.h"
#include "common/PdfInk.h"

#include "print/CalibrationSheet.h"
#include "print/PrintCalibration.h"
#include "print/job/PageExport.h"
#include "print/job/PrintJob.h"

#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;
using namespace tw::print;
using namespace tw::print::testsupport;

namespace {

constexpr int kDpi = 600;
constexpr double kWithinMm = 0.1;
const QSizeF kA4Mm(210.0, 297.0);

// The sheet of a printer that puts pages 1.5 mm right, 0.8 mm low and 100.4 % wide: what a
// ruler shows on it, and the calibration made from that.
PrintCalibration rightLowWide()
{
    const CalibrationResult r = calibrationFromMeasurements(
        {QStringLiteral("21.5"), QStringLiteral("20.8"), QStringLiteral("170.68"), QStringLiteral("257")}, kA4Mm);
    EXPECT_TRUE(r.ok()) << r.message.toStdString();
    return r.calibration.value_or(PrintCalibration{});
}

int mmToTwips(double mm)
{
    return qRound(mm * 56.7);
}

// Boxes on the page in millimetres (fit portrait and landscape A4 alike), drawn at whole twips.
const QRectF kBoxes[] = {QRectF(QPointF(50, 100), QPointF(100, 150)), QRectF(QPointF(150, 160), QPointF(190, 190))};

QRectF twipsExact(const QRectF& mm)
{
    const auto t = [](double v) { return mmToTwips(v) / 56.7; };
    return QRectF(QPointF(t(mm.left()), t(mm.top())), QPointF(t(mm.right()), t(mm.bottom())));
}

PrintJobInput boxesPage(bool landscape)
{
    PrintJobInput in = a4Input(200, 200);
    if (landscape) {
        in.geometry.orientation = 2;
        std::swap(in.geometry.paperWidth, in.geometry.paperHeight);
        std::swap(in.geometry.printableWidth, in.geometry.printableHeight);
    }
    for (const QRectF& box : kBoxes)
        in.overlay.addFigure(filledBox(mmToTwips(box.left()), mmToTwips(box.top()), mmToTwips(box.right()),
                                       mmToTwips(box.bottom())));
    in.overlay.addText(textItem(kKnownLatinText, mmToTwips(40), mmToTwips(40), 12.0f, QStringLiteral("DejaVu Sans")));
    return in;
}

QString printedPdf(const PrintJobInput& in, const QTemporaryDir& dir, const QString& name)
{
    const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    EXPECT_TRUE(GoPrint5(in, printer).ok());
    return pdf;
}

// The ink of a printed PDF within `aroundMm`, read at 600 dpi.
QRectF inkOf(const QString& pdf, const QRectF& aroundMm, const QTemporaryDir& dir)
{
    return test::pdfInkMm(pdf, aroundMm, dir.path(), kDpi);
}

// The part of a printed page that holds the boxes and the text, read once at 600 dpi (decoding
// the page image is the slow part of reading a page back).
struct PagePart {
    QImage image;
    QPoint origin;

    PagePart(const QString& pdf, const QTemporaryDir& dir)
        : image(rasterisePdfGreyArea(pdf, kDpi, dir.path(), pixelsCovering(kArea, kDpi)))
        , origin(pixelsCovering(kArea, kDpi).topLeft())
    {
    }
    QRectF ink(const QRectF& aroundMm) const { return inkRectMmInArea(image, origin, kDpi, aroundMm); }

    static constexpr QRectF kArea{QPointF(30, 30), QPointF(196, 196)};
};

// The first page's size in millimetres as pdfinfo tells it; empty without pdfinfo.
QSizeF pageSizeMm(const QString& pdf, const QTemporaryDir&)
{
    const QString tool = findTool(QStringLiteral("pdfinfo"));
    if (tool.isEmpty())
        return {};
    QProcess process;
    process.start(tool, {pdf});
    process.waitForFinished(30000);
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))
                                              .match(QString::fromUtf8(process.readAllStandardOutput()));
    if (!size.hasMatch())
        return {};
    return QSizeF(size.captured(1).toDouble() * 25.4 / 72.0, size.captured(2).toDouble() * 25.4 / 72.0);
}

void expectRectNear(const QRectF& found, const QRectF& expected, double within, const char* what)
{
    ASSERT_FALSE(found.isNull()) << what << " not found";
    EXPECT_NEAR(found.left(), expected.left(), within) << what << " left";
    EXPECT_NEAR(found.top(), expected.top(), within) << what << " top";
    EXPECT_NEAR(found.right(), expected.right(), within) << what << " right";
    EXPECT_NEAR(found.bottom(), expected.bottom(), within) << what << " bottom";
}

QRectF around(const QRectF& r, double mm)
{
    return r.adjusted(-mm, -mm, mm, mm);
}

// The calibration sheet printed to a PDF on the given paper; the printer may be set to landscape.
QString printSheetPdf(const QTemporaryDir& dir, QPageSize::PageSizeId paper, QPageLayout::Orientation orientation,
                      const QString& printerName)
{
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(paper));
    printer.setPageOrientation(orientation);
    EXPECT_TRUE(printCalibrationSheet(printer, printerName, QDate(2024, 5, 1)));
    return pdf;
}

} // namespace

TEST(CalibratedPrint, BoxesLandWhereTheCalibrationAsksAndWithoutItWhereTheyLie)
{
    if (findTool(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is needed";
    const PrintCalibration calibration = rightLowWide();
    for (const bool landscape : {false, true}) {
        const QSizeF pageMm = landscape ? kA4Mm.transposed() : kA4Mm;
        const QTransform correction = calibrationTransformMm(calibration, pageMm);
        QTemporaryDir dir;
        PrintJobInput in = boxesPage(landscape);
        const QString plainPdf = printedPdf(in, dir, QStringLiteral("plain"));
        in.calibration = calibration;
        const QString calibratedPdf = printedPdf(in, dir, QStringLiteral("calibrated"));
        const QSizeF plainSize = pageSizeMm(plainPdf, dir);
        EXPECT_NEAR(plainSize.width(), pageMm.width(), 0.5);
        EXPECT_NEAR(plainSize.height(), pageMm.height(), 0.5);
        EXPECT_EQ(pageSizeMm(calibratedPdf, dir), plainSize);
        const PagePart plain(plainPdf, dir);
        const PagePart calibrated(calibratedPdf, dir);
        ASSERT_FALSE(plain.image.isNull());
        ASSERT_FALSE(calibrated.image.isNull());

        for (const QRectF& box : kBoxes) {
            SCOPED_TRACE(testing::Message() << (landscape ? "landscape" : "portrait") << " box at " << box.left());
            const QRectF intended = twipsExact(box);
            expectRectNear(plain.ink(around(intended, 3)), intended, kWithinMm, "uncalibrated box");
            const QRectF corrected = correction.mapRect(intended);
            const QRectF found = calibrated.ink(around(corrected, 3));
            expectRectNear(found, corrected, kWithinMm, "calibrated box");
            if (!landscape && !found.isNull()) {
                // The printer as measured, shifting and stretching the sheet, puts it back.
                const QPointF topLeft = calibration.printedPositionMm(found.topLeft());
                const QPointF bottomRight = calibration.printedPositionMm(found.bottomRight());
                EXPECT_NEAR(topLeft.x(), intended.left(), kWithinMm);
                EXPECT_NEAR(topLeft.y(), intended.top(), kWithinMm);
                EXPECT_NEAR(bottomRight.x(), intended.right(), kWithinMm);
                EXPECT_NEAR(bottomRight.y(), intended.bottom(), kWithinMm);
            }
        }
        // The texts go through the same correction as the page image.
        const QRectF plainText = plain.ink(QRectF(QPointF(38, 38), QPointF(70, 46)));
        ASSERT_FALSE(plainText.isNull());
        const QPointF expectedCorner = correction.map(plainText.topLeft());
        const QRectF calibratedText = calibrated.ink(around(QRectF(expectedCorner, plainText.size()), 1.5));
        ASSERT_FALSE(calibratedText.isNull());
        EXPECT_NEAR(calibratedText.left(), expectedCorner.x(), 0.15);
        EXPECT_NEAR(calibratedText.top(), expectedCorner.y(), 0.15);
    }
}

TEST(CalibratedPrint, ThePageExportIsTheIntendedSheetUnlessAskedForAPrintersCalibration)
{
    PrintJobInput in = boxesPage(false);
    const PrintCalibration calibration = rightLowWide();
    const QTransform correction = calibrationTransformMm(calibration, kA4Mm);
    for (const bool calibrated : {false, true}) {
        SCOPED_TRACE(calibrated ? "calibrated" : "intended");
        if (calibrated)
            in.calibration = calibration;
        const QImage page = renderPageImage(in, kDpi); // one 600-dpi page at a time
        ASSERT_FALSE(page.isNull());
        for (const QRectF& box : kBoxes) {
            const QRectF expected = calibrated ? correction.mapRect(twipsExact(box)) : twipsExact(box);
            expectRectNear(inkRectMm(page, kDpi, around(expected, 3)), expected, kWithinMm, "box");
        }
    }
}

struct SheetCase {
    QPageSize::PageSizeId paper;
    QSizeF mm; // portrait
    const char* name;
};

class CalibrationSheetPaperTest : public ::testing::TestWithParam<SheetCase> {};

TEST_P(CalibrationSheetPaperTest, CrossesLandTwentyMillimetresFromTheEdgesOfAPortraitSheet)
{
    if (findTool(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is needed";
    const SheetCase c = GetParam();
    QTemporaryDir dir;
    // Even a printer left in landscape prints the sheet portrait.
    const QString pdf = printSheetPdf(dir, c.paper, QPageLayout::Landscape, QStringLiteral("事務所のプリンタ"));
    const QSizeF size = pageSizeMm(pdf, dir);
    EXPECT_NEAR(size.width(), c.mm.width(), 0.5);
    EXPECT_NEAR(size.height(), c.mm.height(), 0.5);

    const double w = c.mm.width(), h = c.mm.height();
    for (const QPointF mark : {QPointF(20, 20), QPointF(w - 20, 20), QPointF(20, h - 20), QPointF(w - 20, h - 20)}) {
        SCOPED_TRACE(testing::Message() << "mark at " << mark.x() << ", " << mark.y());
        const std::optional<QPointF> found = pdfCrossCentreMm(pdf, kDpi, mark, dir.path());
        ASSERT_TRUE(found.has_value());
        EXPECT_NEAR(found->x(), mark.x(), kWithinMm);
        EXPECT_NEAR(found->y(), mark.y(), kWithinMm);
        // A thin cross: its arms are lines of about 0.15 mm.
        const QRectF arm = inkOf(pdf, QRectF(QPointF(mark.x() - 3, mark.y() - 1), QPointF(mark.x() - 1, mark.y() + 1)), dir);
        ASSERT_FALSE(arm.isNull());
        EXPECT_LT(arm.height(), 0.3);
    }
}

INSTANTIATE_TEST_SUITE_P(Papers, CalibrationSheetPaperTest,
                         ::testing::Values(SheetCase{QPageSize::A4, {210, 297}, "A4"},
                                           SheetCase{QPageSize::A5, {148, 210}, "A5"},
                                           SheetCase{QPageSize::JisB5, {182, 257}, "B5"},
                                           SheetCase{QPageSize::Letter, {215.9, 279.4}, "Letter"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CalibrationSheet, RulersHaveATickEveryMillimetreAlongTheTopAndTheLeft)
{
    if (findTool(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is needed";
    QTemporaryDir dir;
    const QString pdf = printSheetPdf(dir, QPageSize::A4, QPageLayout::Portrait, "PDF");
    // Dark runs along a line just outside the rulers' base lines, where every tick crosses it.
    const auto tickCentres = [&](bool alongTop) {
        QList<double> centres;
        const double acrossMm = kSheetRulerMm - 0.7;
        const QRect strip = alongTop ? pixelsCovering(QRectF(QPointF(29.5, acrossMm), QPointF(61, acrossMm + 0.1)), kDpi)
                                     : pixelsCovering(QRectF(QPointF(acrossMm, 29.5), QPointF(acrossMm + 0.1, 61)), kDpi);
        const QImage part = rasterisePdfGreyArea(pdf, kDpi, dir.path(), strip);
        if (part.isNull())
            return centres;
        bool inTick = false;
        double start = 0;
        const int length = alongTop ? part.width() : part.height();
        const int offset = alongTop ? strip.left() : strip.top();
        for (int i = 0; i < length; ++i) {
            const bool dark = qGray(alongTop ? part.pixel(i, 0) : part.pixel(0, i)) < 128;
            if (dark && !inTick)
                start = i;
            if (!dark && inTick)
                centres << pixelsToMm(offset + (start + i) / 2.0, kDpi);
            inTick = dark;
        }
        return centres;
    };
    for (const bool top : {true, false}) {
        SCOPED_TRACE(top ? "top ruler" : "left ruler");
        const QList<double> ticks = tickCentres(top);
        ASSERT_EQ(ticks.size(), 31); // 30 … 60 mm
        for (int k = 0; k < ticks.size(); ++k)
            EXPECT_NEAR(ticks[k], 30.0 + k, 0.06);
    }
}

TEST(CalibrationSheet, ShowsThePrinterTheDateThePaperAndWhatToMeasure)
{
    if (findTool(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is needed";
    QTemporaryDir dir;
    const QString text = pdfText(printSheetPdf(dir, QPageSize::A4, QPageLayout::Portrait, QStringLiteral("事務所のプリンタ")));
    const QString flat = QString(text).remove(QLatin1Char('\n')).remove(QLatin1Char(' '));
    for (const QString& expected : {QStringLiteral("印刷位置の補正用紙"), QStringLiteral("事務所のプリンタ"),
                                    QStringLiteral("2024年5月1日"), QStringLiteral("210.0×297.0mm"),
                                    QStringLiteral("左上の印から右上の印まで（ずれがなければ170.0mm）"),
                                    QStringLiteral("左上の印から左下の印まで（ずれがなければ257.0mm）"),
                                    QStringLiteral("左上"), QStringLiteral("右下")})
        EXPECT_TRUE(flat.contains(expected)) << expected.toStdString() << " not in\n" << text.toStdString();
    // The rulers are numbered in millimetres from the sheet's edges.
    EXPECT_TRUE(text.contains(QStringLiteral("100"))) << text.toStdString();
}

TEST(CalibrationSheet, InstructionsGiveTheNominalLengthsOfThePaper)
{
    const QStringList a5 = calibrationSheetInstructions(QSizeF(148, 210));
    EXPECT_TRUE(a5.join(u'\n').contains(QStringLiteral("（ずれがなければ 108.0 mm）")));
    EXPECT_TRUE(a5.join(u'\n').contains(QStringLiteral("（ずれがなければ 170.0 mm）")));
    EXPECT_EQ(sheetPaperMm(PrinterSettingsRecord{}), QSizeF(210, 297));
    PrinterSettingsRecord landscapeA5;
    landscapeA5.dmPaperSize = 11;
    landscapeA5.dmOrientation = 2;
    EXPECT_EQ(sheetPaperMm(landscapeA5), QSizeF(148, 210));
}
