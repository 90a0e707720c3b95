// The page exporter: PNG and PDF of the composed page, and its command line.
#include "PrintJobTestSupport.h"

#include "print/job/ExportArguments.h"
#include "print/job/PageExport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;
using namespace tw::print;
using namespace tw::print::testsupport;

// Exports composed pages to PNG and PDF, reads the files back and measures where the ink lies in
// millimetres, then checks the parser that turns command-line words into an export request. The
// page tests start from knownPage, whose box spans 50 … 100 mm across and 100 … 150 mm down with a
// text near 40 mm, or from a blank A4 input. Failures are expected as a result with ok false and a
// message. The parser tests need no files: they look at the request, the error text and the help
// flag.
TEST(PageExport, PngPutsTheBoxAtItsPlaceOnTheSheetAtTheChosenResolution)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("page.png"));
    // Offsets of a printer do not matter to an export: the sheet's corner is the image's corner.
    const ExportResult result = exportPagePng(knownPage(240, 240), png, 150);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    const QImage page(png);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.size(), QSize(1240, 1754)); // A4 at 150 dpi
    // PNG stores its resolution per metre: 150 / 0.0254 = 5905.5, kept as the whole number 5906.
    EXPECT_EQ(page.dotsPerMeterX(), 5906);
    const auto px = [](double mm) { return int(mm / 25.4 * 150); };
    // The window is 5 mm larger than the box on all sides, so the text near 40 mm cannot widen the
    // bounds. A pixel is 0.17 mm at 150 dpi, and the 0.2 mm tolerance allows about one.
    const QRect ink = inkBounds(page, 128, QRect(QPoint(px(45), px(95)), QPoint(px(105), px(155))));
    EXPECT_NEAR(pixelsToMm(ink.left(), 150), 50.0, 0.2);
    EXPECT_NEAR(pixelsToMm(ink.top(), 150), 100.0, 0.2);
    // right() and bottom() name the last inked pixel, so one is added to get the outer edge.
    EXPECT_NEAR(pixelsToMm(ink.right() + 1, 150), 100.0, 0.2);
    EXPECT_NEAR(pixelsToMm(ink.bottom() + 1, 150), 150.0, 0.2);
    // The text is burnt in near 40 mm, 40 mm.
    const QRect text = inkBounds(page, 128, QRect(QPoint(px(35), px(35)), QPoint(px(90), px(50))));
    ASSERT_FALSE(text.isNull());
    // The tolerance is wider than for the box because a glyph's ink does not start exactly at the
    // text's origin.
    EXPECT_NEAR(pixelsToMm(text.left(), 150), 40.0, 1.0);
}

TEST(PageExport, LandscapePngIsTheLandscapeSheet)
{
    QTemporaryDir dir;
    PrintJobInput in = a4Input(0, 0);
    in.geometry.orientation = 2;
    const QString png = dir.filePath(QStringLiteral("landscape.png"));
    ASSERT_TRUE(exportPagePng(in, png, 72).ok);
    // At 72 dpi, 297 mm gives 841.9 → 842 pixels and 210 mm gives 595.3 → 595.
    EXPECT_EQ(QImage(png).size(), QSize(842, 595));
}

TEST(PageExport, PdfKeepsTheTextsAsTextAndTheBoxesInPlace)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    const ExportResult result = exportPagePdf(knownPage(240, 240), pdf);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    // A false return stands for missing tools and skips the test; the export itself has already
    // been checked above.
    if (!checkKnownPagePdf(pdf, dir.path()))
        GTEST_SKIP() << "pdftoppm or pdftotext (poppler-utils) is not installed";
}

TEST(PageExport, UnwritableOutputIsReported)
{
    QTemporaryDir dir;
    // The parent folders do not exist, and the exporter is expected to fail rather than create
    // them.
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/page"));
    const ExportResult pdf = exportPagePdf(knownPage(0, 0), missing + QStringLiteral(".pdf"));
    EXPECT_FALSE(pdf.ok);
    EXPECT_FALSE(pdf.message.isEmpty());
    const ExportResult png = exportPagePng(knownPage(0, 0), missing + QStringLiteral(".png"), 100);
    EXPECT_FALSE(png.ok);
    EXPECT_FALSE(png.message.isEmpty());
    // This path can be written, so the refusal comes from the resolution of 5000 dpi.
    EXPECT_FALSE(exportPagePng(knownPage(0, 0), dir.filePath(QStringLiteral("x.png")), 5000).ok);
}

TEST(ExportArguments, ReadsEveryOption)
{
    const ExportArguments args = parseExportArguments(
        {QStringLiteral("--form"), QStringLiteral("form.jpg"), QStringLiteral("--magnification"),
         QStringLiteral("150"), QStringLiteral("--shift"), QStringLiteral("10,-2.5"),
         QStringLiteral("--landscape"), QStringLiteral("--dpi"), QStringLiteral("200"),
         QStringLiteral("in.twl"), QStringLiteral("out.PNG")});
    // The request is an optional; ASSERT stops the test here before the dereference below could
    // touch an empty one.
    ASSERT_TRUE(args.request.has_value()) << args.error.toStdString();
    const ExportRequest& r = *args.request;
    EXPECT_EQ(r.formImagePath, QStringLiteral("form.jpg"));
    EXPECT_EQ(r.magnification, 150);
    EXPECT_DOUBLE_EQ(r.shiftXmm, 10.0);
    EXPECT_DOUBLE_EQ(r.shiftYmm, -2.5);
    EXPECT_TRUE(r.landscape);
    EXPECT_EQ(r.dpi, 200);
    EXPECT_EQ(r.overlayPath, QStringLiteral("in.twl"));
    // The format follows the output file's ending regardless of case, so .PNG counts as .png.
    EXPECT_EQ(r.format, ExportFormat::Png);

    // With two file names and no options the defaults show: 100 %, portrait and no form image.
    const ExportArguments plain = parseExportArguments({QStringLiteral("a.twl"), QStringLiteral("b.pdf")});
    ASSERT_TRUE(plain.request.has_value());
    EXPECT_EQ(plain.request->format, ExportFormat::Pdf);
    EXPECT_EQ(plain.request->magnification, 100);
    EXPECT_FALSE(plain.request->landscape);
    EXPECT_TRUE(plain.request->formImagePath.isEmpty());
}

TEST(ExportArguments, BadArgumentsGiveAMessageAndNoExport)
{
    // 39 and 211 sit just outside the accepted magnifications. A resolution is refused for a PDF
    // even when the number is fine. In the --form case with two names, a.twl is taken as the
    // option's value, which leaves one file name where two are needed.
    const QStringList cases[] = {
        {},
        {QStringLiteral("only.twl")},
        {QStringLiteral("a.twl"), QStringLiteral("b.pdf"), QStringLiteral("c.pdf")},
        {QStringLiteral("a.twl"), QStringLiteral("b.jpg")},
        {QStringLiteral("a.twl"), QStringLiteral("b")},
        {QStringLiteral("--magnification"), QStringLiteral("39"), QStringLiteral("a.twl"), QStringLiteral("b.pdf")},
        {QStringLiteral("--magnification"), QStringLiteral("211"), QStringLiteral("a.twl"), QStringLiteral("b.pdf")},
        {QStringLiteral("--magnification"), QStringLiteral("abc"), QStringLiteral("a.twl"), QStringLiteral("b.pdf")},
        {QStringLiteral("--shift"), QStringLiteral("10"), QStringLiteral("a.twl"), QStringLiteral("b.pdf")},
        {QStringLiteral("--shift"), QStringLiteral("x,1"), QStringLiteral("a.twl"), QStringLiteral("b.pdf")},
        {QStringLiteral("--dpi"), QStringLiteral("0"), QStringLiteral("a.twl"), QStringLiteral("b.png")},
        {QStringLiteral("--dpi"), QStringLiteral("300"), QStringLiteral("a.twl"), QStringLiteral("b.pdf")},
        {QStringLiteral("--form"), QStringLiteral("a.twl"), QStringLiteral("b.pdf")},
        {QStringLiteral("a.twl"), QStringLiteral("b.pdf"), QStringLiteral("--form")},
        {QStringLiteral("--colour"), QStringLiteral("a.twl"), QStringLiteral("b.pdf")},
    };
    for (const QStringList& args : cases) {
        const ExportArguments parsed = parseExportArguments(args);
        // The joined words name the failing case, since the loop gives no other hint.
        EXPECT_FALSE(parsed.request.has_value()) << args.join(u' ').toStdString();
        EXPECT_FALSE(parsed.error.isEmpty()) << args.join(u' ').toStdString();
        // A mistake must not pass for a request for help, or the caller could show the usage text
        // instead of the error.
        EXPECT_FALSE(parsed.helpRequested);
    }
}

TEST(ExportArguments, HelpWinsOverEverythingElse)
{
    // A single file name would be an error by itself, so this also shows that help is honoured in
    // an otherwise incomplete command.
    const ExportArguments args = parseExportArguments({QStringLiteral("a.twl"), QStringLiteral("--help")});
    EXPECT_TRUE(args.helpRequested);
    EXPECT_FALSE(args.request.has_value());
    EXPECT_TRUE(exportUsage().contains(QStringLiteral("--magnification")));
}
