// GoPrint5 on a real QPrinter writing a PDF file: places on the sheet, texts, offsets, failures.
#include "PrintJobTestSupport.h"

#include "print/job/PrintJob.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;
using namespace tw::print;
using namespace tw::print::testsupport;

namespace {

// Each call prints on a new printer, so no setting such as a copy count passes from one test to
// the next. Failures are not asserted here: the caller judges the returned result.
PrintResult printToPdf(const PrintJobInput& in, const QString& path, const ComposeLimits& limits = {})
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    return GoPrint5(in, printer, limits);
}

// Empty when the tool is missing, but also when pdfinfo prints nothing to standard output, so a
// caller that skips on an empty text skips in both cases.
QString pdfInfo(const QString& path)
{
    const QString tool = findTool(QStringLiteral("pdfinfo"));
    if (tool.isEmpty())
        return {};
    QProcess process;
    process.start(tool, {path});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// The check is never told the offsets: the same places in millimetres must come out for all three
// pairs. The last pair differs in x and y, so a mix-up of the two axes would show.
TEST(PrintJob, BoxesLandWithin02MmOfTheirPlaceOnTheSheetWhateverThePhysicalOffsets)
{
    for (const QPoint offsets : {QPoint(0, 0), QPoint(100, 100), QPoint(240, 360)}) {
        // A folder per turn keeps the PDF of one offset from being measured for another.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        const PrintResult result = printToPdf(knownPage(offsets.x(), offsets.y()), pdf);
        ASSERT_TRUE(result.ok());
        ASSERT_TRUE(QFileInfo(pdf).size() > 0);
        if (!checkKnownPagePdf(pdf, dir.path()))
            GTEST_SKIP() << "pdftoppm or pdftotext (poppler-utils) is not installed";
    }
}

// One page holds a text, a form image and a box. The 10 mm shift must move the first two and leave
// the third, so each is measured on its own.
TEST(PrintJob, TextsFollowTheFormImageShiftButFiguresDoNot)
{
    if (findTool(QStringLiteral("pdftotext")).isEmpty() || findTool(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm or pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    PrintJobInput in = a4Input(100, 100);
    in.overlay.addFigure(filledBox(2835, 5670, 5670, 8505)); // 50 … 100 mm across
    in.overlay.addText(textItem(QStringLiteral("SHIFTED"), 2000, 3000));
    in.shiftXmm = 10.0;
    in.magnification = 150;
    QImage form(100, 141, QImage::Format_RGB32);
    // Its grey value is about 174, above the threshold of 100 used for the box below, so the
    // form's colour does not count as ink there.
    form.fill(qRgb(160, 160, 255));
    in.formImagePath = dir.filePath(QStringLiteral("form.png"));
    ASSERT_TRUE(form.save(in.formImagePath));
    in.formImagePresent = true;
    in.IncludeFormImage = true;

    const QString pdf = dir.filePath(QStringLiteral("shifted.pdf"));
    ASSERT_TRUE(printToPdf(in, pdf).ok());

    // The text: 2000 + 567 twips = 128.35 points from the sheet's left edge.
    const auto left = wordLeftPoints(pdfText(pdf, true), QStringLiteral("SHIFTED"));
    ASSERT_TRUE(left.has_value());
    EXPECT_NEAR(*left, (2000 + 567) / 20.0, 0.5);

    const QImage page = rasterisePdf(pdf, 300, dir.path());
    ASSERT_FALSE(page.isNull());
    // Truncates to whole pixels. The form's edge at 10 mm is pixel 118.1; the probes at 9.6 and
    // 10.4 mm fall on pixels 113 and 122, clear of a blended edge on either side.
    const auto px = [](double mm) { return int(mm / 25.4 * 300); };
    // The form image starts 10 mm from the left edge (bluish, lighter than the threshold).
    EXPECT_TRUE(isColour(page, px(9.6), px(20), qRgb(255, 255, 255), 4));
    EXPECT_TRUE(isColour(page, px(10.4), px(20), qRgb(160, 160, 255), 12));
    // The box is not shifted.
    const QRect ink = inkBounds(page, 100, QRect(QPoint(px(40), px(90)), QPoint(px(110), px(160))));
    EXPECT_NEAR(pixelsToMm(ink.left(), 300), 50.0, 0.2);
    // right() is the last inked pixel, so the box's edge lies one pixel further. Without the + 1
    // the width would come out 0.08 mm short at 300 dpi.
    EXPECT_NEAR(pixelsToMm(ink.right() + 1, 300), 100.0, 0.2);
}

TEST(PrintJob, TheJobIsNamedByTheDocumentName)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("named.pdf"));
    PrintJobInput in = knownPage(240, 240);
    in.documentName = QStringLiteral("見積書");
    ASSERT_TRUE(printToPdf(in, pdf).ok());
    const QString info = pdfInfo(pdf);
    if (info.isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    EXPECT_TRUE(info.contains(QStringLiteral("見積書"))) << info.toStdString();
}

// Either the printer makes the copies or the job sends the page that many times. The test asks the
// printer which holds and expects the matching number of pages.
TEST(PrintJob, EachCopyIsPrintedWhenThePrinterCannotMakeCopies)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("copies.pdf"));
    PrintJobInput in = knownPage(240, 240);
    in.copies = 3;
    // Built here and not through printToPdf because the printer itself is questioned after the
    // job.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(GoPrint5(in, printer).ok());
    EXPECT_EQ(printer.copyCount(), 3);
    const QString info = pdfInfo(pdf);
    if (info.isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    const int pages = printer.supportsMultipleCopies() ? 1 : 3;
    // The word boundary keeps an expected 1 from matching 12 pages.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(pages)))) << info.toStdString();
}

// The temporary folder exists but the folders below it do not, so the output file cannot be
// opened. The exact status is compared, since any other failure would also make ok() false.
TEST(PrintJob, PrinterThatCannotStartIsReportedAndNothingIsWritten)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("no/such/folder/page.pdf"));
    const PrintResult result = printToPdf(knownPage(240, 240), pdf);
    EXPECT_EQ(result.status, PrintResult::Status::PrinterNotStarted);
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST(PrintJob, TheFiguresAndTextsNeedNoPageImageAndPrintWhateverTheMemoryLimit)
{
    // Nothing the size of the page is made: the figures go to the printer as lines and shapes.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    ComposeLimits limits;
    // Far below any page image: one row of A4 at 600 dpi in 32 bits already takes 4961 × 4 =
    // 19,844 bytes.
    limits.maxImageBytes = 1000;
    const PrintResult result = printToPdf(knownPage(240, 240), pdf, limits);
    ASSERT_TRUE(result.ok());
    EXPECT_FALSE(result.formImageLeftOut);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Searched in the raw bytes, in the spelling Qt's PDF writer uses for a picture object. One
    // match would mean that part of the page went out as a bitmap.
    EXPECT_EQ(file.readAll().count("/Subtype /Image"), 0);
    if (!checkKnownPagePdf(pdf, dir.path()))
        GTEST_SKIP() << "pdftoppm or pdftotext (poppler-utils) is not installed";
}

TEST(PrintJob, FormImageTooLargeToHoldPrintsTheOverlayWithoutItAndSaysSo)
{
    QTemporaryDir dir;
    QImage wide(3000, 1500, QImage::Format_RGB32);
    // A single colour compresses to a small PNG, so it is the decoded size that meets the limit,
    // not the size of the file.
    wide.fill(qRgb(255, 0, 0));
    PrintJobInput in = knownPage(240, 240);
    in.formImagePath = dir.filePath(QStringLiteral("form.png"));
    ASSERT_TRUE(wide.save(in.formImagePath, "PNG"));
    in.formImagePresent = true;
    in.IncludeFormImage = true;
    in.formImageWide = true;
    ComposeLimits limits; // one pixel short of holding the form image
    // The decoded image takes 3000 × 1500 × 4 = 18,000,000 bytes and the limit is 17,999,999.
    limits.maxImageBytes = qint64(3000) * 1500 * 4 - 1;

    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    const PrintResult result = printToPdf(in, pdf, limits);
    // Leaving the form out is not a failed job: the status stays Ok and only the flag tells the
    // caller.
    ASSERT_EQ(result.status, PrintResult::Status::Ok);
    EXPECT_TRUE(result.formImageLeftOut);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    if (!checkKnownPagePdf(pdf, dir.path()))
        GTEST_SKIP() << "pdftoppm or pdftotext (poppler-utils) is not installed";
    const QImage page = rasterisePdf(pdf, 50, dir.path());
    ASSERT_FALSE(page.isNull());
    // Steps of 7 pixels at 50 dpi are about 3.6 mm, close enough to meet a solid red area without
    // reading every pixel.
    for (int y = 0; y < page.height(); y += 7)
        for (int x = 0; x < page.width(); x += 7)
            ASSERT_FALSE(isColour(page, x, y, qRgb(255, 0, 0), 60)) << "form image ink at " << x << ", " << y;
}

TEST(PrintJob, PhysicalOffsetOf100TwipsStartsThePageImage100TwipsLeftOfThePrintableArea)
{
    // Painted at 144 dpi (0.1 pixel per twip) on a surface whose origin is the printable area.
    const auto paint = [](int offset) {
        PrintJobInput in = a4Input(offset, offset);
        in.overlay.addFigure(filledBox(1000, 1000, 2000, 2000));
        in.overlay.addText(textItem(QStringLiteral("ＭＭ"), 4000, 4000));
        QImage surface(1200, 1700, QImage::Format_RGB32);
        surface.fill(Qt::white);
        QPainter painter(&surface);
        // From here on the painter's units are twips: 1000 twips fall on pixel 100.
        painter.scale(0.1, 0.1);
        paintPrintPage(painter, readPrintedForm(in), in, QPoint(offset, offset));
        // Ended before the image is handed out, as a QImage should not be copied while a painter
        // is still active on it.
        painter.end();
        return surface;
    };
    const QImage atCorner = paint(0);
    const QImage offset = paint(100);
    const QRect box0 = inkBounds(atCorner, 128, QRect(0, 0, 300, 300));
    const QRect box100 = inkBounds(offset, 128, QRect(0, 0, 300, 300));
    EXPECT_NEAR(box0.left(), 100, 1);
    // Compared exactly, because 100 twips are a whole 10 pixels and both paintings meet the pixel
    // grid alike. The search area of 300 × 300 pixels holds the box in both and stays clear of the
    // text at 400.
    EXPECT_EQ(box100.topLeft(), box0.topLeft() - QPoint(10, 10));
    const QRect text0 = inkBounds(atCorner, 128, QRect(350, 350, 400, 200));
    const QRect text100 = inkBounds(offset, 128, QRect(350, 350, 400, 200));
    ASSERT_FALSE(text0.isNull());
    EXPECT_EQ(text100.topLeft(), text0.topLeft() - QPoint(10, 10));
}

// The fraction is dropped towards zero on both sides: 0.5 mm is 28.35 twips and gives 28, −0.5 mm
// gives −28, not −29. The last case pins the 16-bit wrap, 34020 − 65536 = −31516, so clamping or a
// wider result type would fail here.
TEST(PrintJob, ShiftOfTheTextsIsFlooredTwipsOfTheMillimetres)
{
    struct Case {
        double mm;
        qint16 twips;
    };
    const Case cases[] = {
        {10.0, 567}, {0.5, 28}, {-0.5, -28}, {-10.0, -567}, {0.0, 0},
        {600.0, qint16(-31516)}, // 34020 twips wraps in 16 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(shiftTwips(c.mm), c.twips) << c.mm;
}

TEST(PrintJob, TextRotated90PrintsTurnedAboutItsTopLeftCorner)
{
    if (findTool(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    QTemporaryDir dir;
    PrintJobInput in = a4Input(240, 240);
    // Two lines at 100 mm, 200 mm, turned a quarter counter-clockwise: they read upwards and
    // the second stands 20 × 12 twips (about 4.2 mm) to the right of the first.
    const qint16 item = in.overlay.addText(textItem(QStringLiteral("ＭＭＭＭ\r\nＭＭＭＭ"), 5670, 11340));
    // Rotations are looked up by the item number that addText returned, so the text has to be
    // added first.
    in.overlay.textRotation()[item] = 90;
    const QString pdf = dir.filePath(QStringLiteral("rotated.pdf"));
    ASSERT_TRUE(printToPdf(in, pdf).ok());
    const QImage page = rasterisePdf(pdf, 300, dir.path());
    ASSERT_FALSE(page.isNull());

    const QRect ink = inkBounds(page);
    ASSERT_FALSE(ink.isNull());
    EXPECT_NEAR(pixelsToMm(ink.left(), 300), 100.0, 1.0);
    // Turned counter-clockwise, the text runs up from its corner, so that corner is at the bottom
    // left of the ink. A turn about the middle or the other way round would move the ink by far
    // more than 1 mm.
    EXPECT_NEAR(pixelsToMm(ink.bottom() + 1, 300), 200.0, 1.0);
    EXPECT_GT(ink.height(), ink.width()); // four characters high, two lines wide
    // Two line columns about 240 twips apart.
    EXPECT_NEAR(pixelsToMm(ink.width(), 300), twipsToMm(240) + 3.5, 1.5);
}
