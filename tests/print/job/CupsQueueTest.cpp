// Real pages through CUPS: run by tools/cups-print-check against a private cupsd and a PDF queue.
#include "PrintJobTestSupport.h"
#include "WritingChecks.h"
#include "common/PdfInk.h"

#include "print/CalibrationSheet.h"
#include "print/PaperMeasurement.h"
#include "print/PrintCalibration.h"
#include "print/PrinterSettingsRecord.h"
#include "print/job/PageExport.h"
#include "print/job/PrintJob.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTransform>
#include <QPrinter>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <iostream>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <optional>

using namespace tw;
using namespace tw::print;
using namespace tw::print::testsupport;

namespace {

// True once the file ends with the PDF trailer's end-of-file mark.
bool pdfComplete(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16)
        return false;
    file.seek(std::max<qint64>(0, file.size() - 64));
    return file.readAll().contains("%%EOF");
}

// The queue named by tools/cups-print-check, or empty when the test runs without one.
QString checkQueue()
{
    return qEnvironmentVariable("TW_CUPS_CHECK_PRINTER");
}

// The finished PDF whose name holds `token` (cups-pdf names its files after the job), waiting for it.
QString waitForJobPdf(const QString& folder, const QString& token, int seconds)
{
    const QDeadlineTimer deadline(seconds * 1000);
    qint64 lastSize = -1;
    while (!deadline.hasExpired()) {
        const QFileInfoList pdfs = QDir(folder).entryInfoList({QStringLiteral("*%1*.pdf").arg(token)}, QDir::Files);
        if (!pdfs.isEmpty()) {
            const qint64 size = pdfs.first().size();
            if (size == lastSize && pdfComplete(pdfs.first().filePath()))
                return pdfs.first().filePath();
            lastSize = size;
        }
        QThread::msleep(300);
    }
    return {};
}

constexpr int kDpi = 300;
constexpr double kTolerantMm = 0.2;

int mmToTwips(double mm)
{
    return qRound(mm * 56.7);
}

int mmToPixels(double mm)
{
    return int(mm / 25.4 * kDpi);
}

struct MmRect {
    double left, top, right, bottom;
};

// The bounds of the pixels that `is` accepts, inside `within`.
QRect pixelBounds(const QImage& image, const std::function<bool(QRgb)>& is, const QRect& within)
{
    const QRect area = within.intersected(image.rect());
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!is(image.pixel(x, y)))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return left == INT_MAX ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The place in millimetres of what `is` accepts within 3 mm around `expected`.
std::optional<MmRect> findAround(const QImage& page, const MmRect& expected, const std::function<bool(QRgb)>& is)
{
    const QRect around(QPoint(mmToPixels(expected.left - 3), mmToPixels(expected.top - 3)),
                       QPoint(mmToPixels(expected.right + 3), mmToPixels(expected.bottom + 3)));
    const QRect found = pixelBounds(page, is, around);
    if (found.isNull())
        return std::nullopt;
    return MmRect{pixelsToMm(found.left(), kDpi), pixelsToMm(found.top(), kDpi), pixelsToMm(found.right() + 1, kDpi),
                  pixelsToMm(found.bottom() + 1, kDpi)};
}

void expectAt(const std::optional<MmRect>& found, const MmRect& expected, double tolerance, const char* what)
{
    ASSERT_TRUE(found.has_value()) << what << " not found";
    EXPECT_NEAR(found->left, expected.left, tolerance) << what << " left";
    EXPECT_NEAR(found->top, expected.top, tolerance) << what << " top";
    EXPECT_NEAR(found->right, expected.right, tolerance) << what << " right";
    EXPECT_NEAR(found->bottom, expected.bottom, tolerance) << what << " bottom";
}

bool dark(QRgb p)
{
    return qGray(p) < 128;
}
bool red(QRgb p)
{
    return qRed(p) > 160 && qGreen(p) < 100 && qBlue(p) < 100;
}
bool blue(QRgb p)
{
    return qBlue(p) > 160 && qRed(p) < 100 && qGreen(p) < 100;
}

// Places on the sheet, in millimetres, that fit portrait and landscape A4 alike.
constexpr MmRect kBoxes[] = {{50, 100, 100, 150}, {150, 160, 190, 190}};
constexpr double kTextLeftMm = 40, kTextTopMm[] = {40, 60};
// Blocks of the form image, in millimetres of the unmagnified form (4 pixels per millimetre).
constexpr MmRect kRedBlock{0, 0, 10, 10};
constexpr MmRect kBlueBlock{70, 80, 90, 100};
constexpr double kShiftMm = 10.0;
constexpr int kMagnification = 150;

// A white form of the paper's shape with a red block at its corner and a blue block inside.
QImage formImage(bool landscape)
{
    QImage form(landscape ? QSize(1188, 840) : QSize(840, 1188), QImage::Format_RGB32);
    form.fill(Qt::white);
    QPainter painter(&form);
    const auto px = [](const MmRect& r) { return QRect(QPoint(r.left * 4, r.top * 4), QPoint(r.right * 4 - 1, r.bottom * 4 - 1)); };
    painter.fillRect(px(kRedBlock), QColor(255, 0, 0));
    painter.fillRect(px(kBlueBlock), QColor(0, 0, 255));
    return form;
}

// Where a block of the form lands: magnified from the form's corner, which the shift moves.
MmRect onSheet(const MmRect& block)
{
    const double m = kMagnification / 100.0;
    return {kShiftMm + block.left * m, kShiftMm + block.top * m, kShiftMm + block.right * m, kShiftMm + block.bottom * m};
}

struct QueueCase {
    bool landscape;
    bool form;
    QString token; // in the job's name, and so in the PDF's
};

} // namespace

TEST(CupsQueue, PagePrintedThroughTheQueueLandsWhereItLiesOnTheA4Sheet)
{
    const QString queue = checkQueue();
    const QString outputFolder = qEnvironmentVariable("TW_CUPS_CHECK_OUTPUT");
    if (queue.isEmpty() || outputFolder.isEmpty())
        GTEST_SKIP() << "needs a private CUPS queue; tools/cups-print-check sets one up";

    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(queue);
    ASSERT_TRUE(printer.isValid());
    ASSERT_EQ(printer.printerName(), queue);
    ASSERT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);

    // The queue's own physical offsets, as the program measures them for the paper geometry.
    const PaperGeometry geometry = paperGeometryFor(measurePrinter(printer), recordFromPrinter(printer));
    PrintJobInput in = knownPage(geometry.offsetX, geometry.offsetY);
    in.geometry = geometry;
    in.documentName = QStringLiteral("twcheckKnownPage");

    const PrintResult result = GoPrint5(in, printer);
    ASSERT_TRUE(result.ok());

    const QString pdf = waitForJobPdf(outputFolder, in.documentName, 60);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF arrived in " << outputFolder.toStdString();
    QTemporaryDir work;
    // cups-pdf remakes the PDF from PostScript: the texts stay fonts, their characters are lost.
    ASSERT_TRUE(checkKnownPagePdf(pdf, work.path(), true)) << "poppler-utils are needed";
}

TEST(CupsQueue, PortraitAndLandscapePagesWithAndWithoutAShiftedMagnifiedFormImageLandWithin02Mm)
{
    const QString queue = checkQueue();
    const QString outputFolder = qEnvironmentVariable("TW_CUPS_CHECK_OUTPUT");
    if (queue.isEmpty() || outputFolder.isEmpty())
        GTEST_SKIP() << "needs a private CUPS queue; tools/cups-print-check sets one up";

    const QList<QueueCase> cases{{false, false, "twcheckPortraitPlain"},
                                 {false, true, "twcheckPortraitForm"},
                                 {true, false, "twcheckLandscapePlain"},
                                 {true, true, "twcheckLandscapeForm"}};
    QTemporaryDir work;
    QList<PrintJobInput> inputs;
    // All jobs first, so that the queue converts them while the next are sent.
    for (const QueueCase& c : cases) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(queue);
        ASSERT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(c.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        PrintJobInput in = a4Input();
        in.geometry = paperGeometryFor(measurePrinter(printer), recordFromPrinter(printer));
        ASSERT_EQ(in.landscape(), c.landscape);
        in.documentName = c.token;
        for (const MmRect& box : kBoxes)
            in.overlay.addFigure(filledBox(mmToTwips(box.left), mmToTwips(box.top), mmToTwips(box.right), mmToTwips(box.bottom)));
        for (double top : kTextTopMm)
            in.overlay.addText(textItem(kKnownLatinText, mmToTwips(kTextLeftMm), mmToTwips(top), 12.0f,
                                        QStringLiteral("DejaVu Sans")));
        if (c.form) {
            in.formImagePath = work.filePath(c.token + QStringLiteral(".png"));
            ASSERT_TRUE(formImage(c.landscape).save(in.formImagePath, "PNG"));
            in.formImagePresent = true;
            in.IncludeFormImage = true;
            in.formImageWide = c.landscape;
            in.magnification = kMagnification;
            in.shiftXmm = kShiftMm;
            in.shiftYmm = kShiftMm;
        }
        const PrintResult result = GoPrint5(in, printer);
        ASSERT_TRUE(result.ok()) << c.token.toStdString();
        ASSERT_FALSE(result.formImageLeftOut);
        inputs << in;
    }

    for (int i = 0; i < cases.size(); ++i) {
        const QueueCase& c = cases[i];
        SCOPED_TRACE(c.token.toStdString());
        const QString pdf = waitForJobPdf(outputFolder, c.token, 60);
        ASSERT_FALSE(pdf.isEmpty()) << "no PDF of " << c.token.toStdString() << " in " << outputFolder.toStdString();
        QImage page = rasterisePdf(pdf, kDpi, work.path());
        if (page.isNull())
            GTEST_SKIP() << "pdftoppm (poppler-utils) is needed";
        // A landscape page may come out on an upright sheet, the page turned a quarter counter-
        // clockwise as the printer feeds it: turned back, it reads the right way up.
        if (c.landscape && page.height() > page.width())
            page = page.transformed(QTransform().rotate(90));
        // The A4 sheet the right way up: 2480 × 3508 pixels at 300 dpi, or 3508 × 2480.
        EXPECT_NEAR(page.width(), c.landscape ? 3508 : 2480, 1);
        EXPECT_NEAR(page.height(), c.landscape ? 2480 : 3508, 1);

        // Figures keep their place whatever the form image's shift.
        for (const MmRect& box : kBoxes)
            expectAt(findAround(page, box, dark), box, kTolerantMm, "box");
        if (c.form) {
            expectAt(findAround(page, onSheet(kRedBlock), red), onSheet(kRedBlock), kTolerantMm, "red block");
            expectAt(findAround(page, onSheet(kBlueBlock), blue), onSheet(kBlueBlock), kTolerantMm, "blue block");
        } else {
            EXPECT_TRUE(pixelBounds(page, red, page.rect()).isNull()) << "form image ink on a page without it";
        }

        // Texts follow the form image's shift. Their ink lies where the program draws them on the
        // sheet (the page export at the same resolution), and near their corner plus the shift.
        const QImage drawn = renderPageImage(inputs[i], kDpi);
        ASSERT_FALSE(drawn.isNull());
        const double shift = c.form ? twipsToMm(shiftTwips(kShiftMm)) : 0.0;
        for (double top : kTextTopMm) {
            const MmRect nominal{kTextLeftMm + shift, top + shift, kTextLeftMm + shift + 25, top + shift + 5};
            const std::optional<MmRect> expected = findAround(drawn, nominal, dark);
            ASSERT_TRUE(expected.has_value()) << "text at " << top << " mm not drawn";
            EXPECT_NEAR(expected->left, nominal.left, 1.0);
            EXPECT_NEAR(expected->top, nominal.top + 1.0, 1.0);
            expectAt(findAround(page, nominal, dark), *expected, kTolerantMm, "text");
        }
    }
}

namespace {

constexpr int kFineDpi = 600;
constexpr double kCalibratedWithinMm = 0.1;

// A printer that puts its pages 1.5 mm right, 0.8 mm low and 100.4 % wide, as measured on its sheet.
PrintCalibration rightLowWide()
{
    const CalibrationResult r = calibrationFromMeasurements(
        {QStringLiteral("21.5"), QStringLiteral("20.8"), QStringLiteral("170.68"), QStringLiteral("257")},
        QSizeF(210, 297));
    EXPECT_TRUE(r.ok());
    return r.calibration.value_or(PrintCalibration{});
}

std::unique_ptr<QPrinter> queuePrinter(const QString& queue)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPrinterName(queue);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    return printer;
}

} // namespace

TEST(CupsQueue, CalibratedBoxLandsWhereTheCalibrationAsksAndUncalibratedWhereTheJobPutsIt)
{
    const QString queue = checkQueue();
    const QString outputFolder = qEnvironmentVariable("TW_CUPS_CHECK_OUTPUT");
    if (queue.isEmpty() || outputFolder.isEmpty())
        GTEST_SKIP() << "needs a private CUPS queue; tools/cups-print-check sets one up";

    const PrintCalibration calibration = rightLowWide();
    const QString tokens[] = {QStringLiteral("twcheckUncalibrated"), QStringLiteral("twcheckCalibrated")};
    for (int i = 0; i < 2; ++i) {
        const std::unique_ptr<QPrinter> printer = queuePrinter(queue);
        ASSERT_EQ(printer->outputFormat(), QPrinter::NativeFormat);
        PrintJobInput in = a4Input();
        in.geometry = paperGeometryFor(measurePrinter(*printer), recordFromPrinter(*printer));
        in.documentName = tokens[i];
        for (const MmRect& box : kBoxes)
            in.overlay.addFigure(filledBox(mmToTwips(box.left), mmToTwips(box.top), mmToTwips(box.right), mmToTwips(box.bottom)));
        if (i == 1)
            in.calibration = calibration;
        ASSERT_TRUE(GoPrint5(in, *printer).ok());
    }

    const QTransform correction = calibrationTransformMm(calibration, QSizeF(210, 297));
    QTemporaryDir work;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(tokens[i].toStdString());
        const QString pdf = waitForJobPdf(outputFolder, tokens[i], 60);
        ASSERT_FALSE(pdf.isEmpty()) << "no PDF in " << outputFolder.toStdString();
        if (findTool(QStringLiteral("pdftoppm")).isEmpty())
            GTEST_SKIP() << "pdftoppm (poppler-utils) is needed";
        for (const MmRect& box : kBoxes) {
            // Where the job draws the box: at its place on the sheet (its twips), moved by the
            // correction when calibrated.
            const QRectF intended(QPointF(mmToTwips(box.left) / 56.7, mmToTwips(box.top) / 56.7),
                                  QPointF(mmToTwips(box.right) / 56.7, mmToTwips(box.bottom) / 56.7));
            const QRectF expected = i == 1 ? correction.mapRect(intended) : intended;
            const QRectF found = test::pdfInkMm(pdf, expected.adjusted(-3, -3, 3, 3), work.path(), kFineDpi);
            ASSERT_FALSE(found.isNull()) << "box at " << box.left << " mm not found";
            EXPECT_NEAR(found.left(), expected.left(), kCalibratedWithinMm);
            EXPECT_NEAR(found.top(), expected.top(), kCalibratedWithinMm);
            EXPECT_NEAR(found.right(), expected.right(), kCalibratedWithinMm);
            EXPECT_NEAR(found.bottom(), expected.bottom(), kCalibratedWithinMm);
            if (i == 1) {
                // On the printer as measured, the calibrated page lands where it was meant to.
                EXPECT_NEAR(calibration.printedPositionMm(found.topLeft()).x(), intended.left(), kCalibratedWithinMm);
                EXPECT_NEAR(calibration.printedPositionMm(found.bottomRight()).y(), intended.bottom(), kCalibratedWithinMm);
            }
        }
    }
}

TEST(CupsQueue, CalibrationSheetCrossesLandTwentyMillimetresFromTheEdges)
{
    const QString queue = checkQueue();
    const QString outputFolder = qEnvironmentVariable("TW_CUPS_CHECK_OUTPUT");
    if (queue.isEmpty() || outputFolder.isEmpty())
        GTEST_SKIP() << "needs a private CUPS queue; tools/cups-print-check sets one up";

    const std::unique_ptr<QPrinter> printer = queuePrinter(queue);
    printer->setPageOrientation(QPageLayout::Landscape); // the sheet is printed portrait all the same
    ASSERT_TRUE(printCalibrationSheet(*printer, queue, QDate::currentDate()));
    // cups-pdf names the file after the job: "印刷位置の補正用紙" may be spelt out or replaced.
    QString pdf;
    const QDeadlineTimer deadline(60000);
    while (pdf.isEmpty() && !deadline.hasExpired()) {
        const QFileInfoList pdfs = QDir(outputFolder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
        for (const QFileInfo& f : pdfs) {
            if (!f.fileName().contains(QStringLiteral("twcheck")) && pdfComplete(f.filePath()))
                pdf = f.filePath();
        }
        if (pdf.isEmpty())
            QThread::msleep(300);
    }
    ASSERT_FALSE(pdf.isEmpty()) << "no sheet PDF in " << outputFolder.toStdString();
    QTemporaryDir work;
    const QImage sheet = rasterisePdfGrey(pdf, 72, work.path());
    if (sheet.isNull())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is needed";
    EXPECT_LT(sheet.width(), sheet.height());
    for (const QPointF mark : {QPointF(20, 20), QPointF(190, 20), QPointF(20, 277), QPointF(190, 277)}) {
        SCOPED_TRACE(testing::Message() << "mark at " << mark.x() << ", " << mark.y());
        const std::optional<QPointF> found = pdfCrossCentreMm(pdf, kFineDpi, mark, work.path());
        ASSERT_TRUE(found.has_value());
        EXPECT_NEAR(found->x(), mark.x(), kCalibratedWithinMm);
        EXPECT_NEAR(found->y(), mark.y(), kCalibratedWithinMm);
    }
}

TEST(CupsQueue, BoxedDigitsAndAVerticalAddressPrintThroughTheQueueInTheirCells)
{
    const QString queue = checkQueue();
    const QString outputFolder = qEnvironmentVariable("TW_CUPS_CHECK_OUTPUT");
    if (queue.isEmpty() || outputFolder.isEmpty())
        GTEST_SKIP() << "needs a private CUPS queue; tools/cups-print-check sets one up";
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(queue);
    ASSERT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    PrintJobInput in = a4Input();
    in.geometry = paperGeometryFor(measurePrinter(printer), recordFromPrinter(printer));
    in.documentName = QStringLiteral("twcheckWriting");
    addWritingPage(in);
    ASSERT_TRUE(GoPrint5(in, printer).ok());

    const QString pdf = waitForJobPdf(outputFolder, in.documentName, 60);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF arrived in " << outputFolder.toStdString();
    QTemporaryDir work;
    // Remade from PostScript, the PDF keeps the glyphs but may lose the characters behind them;
    // pdftotext is asked only where it kept them.
    const bool charactersKept = pdfText(pdf).contains(QStringLiteral("東京都"));
    ASSERT_TRUE(checkWritingPagePdf(pdf, work.path(), !charactersKept)) << "poppler-utils are needed";
    std::cout << "[          ] pdftotext of the queue's PDF " << (charactersKept ? "reads" : "does not read")
              << " the characters back\n";
}

TEST(CupsQueue, A300DpiPictureAndA1524MmSealPrintAsSharpAsTheyCameIn)
{
    const QString queue = checkQueue();
    const QString outputFolder = qEnvironmentVariable("TW_CUPS_CHECK_OUTPUT");
    if (queue.isEmpty() || outputFolder.isEmpty())
        GTEST_SKIP() << "needs a private CUPS queue; tools/cups-print-check sets one up";

    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(queue);
    ASSERT_TRUE(printer.isValid());
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    const PaperGeometry geometry = paperGeometryFor(measurePrinter(printer), recordFromPrinter(printer));
    PrintJobInput in = truePicturesPage(geometry.offsetX, geometry.offsetY);
    in.geometry = geometry;
    ASSERT_TRUE(GoPrint5(in, printer).ok());

    const QString pdf = waitForJobPdf(outputFolder, in.documentName, 60);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF arrived in " << outputFolder.toStdString();
    QTemporaryDir work;
    const QRect area = truePicturesArea600();
    // Read as a printer's raster filter draws it at 600 dpi (poppler smooths pictures it enlarges
    // less than four times, a printer's Ghostscript does not).
    const QImage read = rasterisePdfGreyAreaWithGhostscript(pdf, 600, work.path(), area);
    ASSERT_FALSE(read.isNull()) << "Ghostscript is needed";
    expectTruePictures(read, area.topLeft());
}
