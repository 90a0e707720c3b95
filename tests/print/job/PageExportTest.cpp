// The page exporter: PNG and PDF of the composed page, and its command line.
#include "PrintJobTestSupport.h"

#include "print/job/ExportArguments.h"
#include "print/job/PageExport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;
using namespace tw::print;
using namespace tw::print::testsupport;

// The expected places are in millimetres and the image is in pixels, so each edge is turned back
// with pixelsToMm before it is compared. One pixel at 150 dpi is 25.4 / 150 = 0.17 mm, which is
// why the box edges are allowed 0.2 mm.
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
    // 150 dots per inch is 150 / 0.0254 = 5905.5 dots per metre, stored as the whole number 5906.
    EXPECT_EQ(page.dotsPerMeterX(), 5906);
    const auto px = [](double mm) { return int(mm / 25.4 * 150); };
    // The window reaches 5 mm past the box on each side, so an edge drawn slightly too far out
    // shows up as a wrong number, while the text near 40 mm down stays outside it.
    const QRect ink = inkBounds(page, 128, QRect(QPoint(px(45), px(95)), QPoint(px(105), px(155))));
    EXPECT_NEAR(pixelsToMm(ink.left(), 150), 50.0, 0.2);
    EXPECT_NEAR(pixelsToMm(ink.top(), 150), 100.0, 0.2);
    // QRect::right() and bottom() name the last inked pixel, so one is added to get the box's
    // outer edge.
    EXPECT_NEAR(pixelsToMm(ink.right() + 1, 150), 100.0, 0.2);
    EXPECT_NEAR(pixelsToMm(ink.bottom() + 1, 150), 150.0, 0.2);
    // The text is burnt in near 40 mm, 40 mm.
    const QRect text = inkBounds(page, 128, QRect(QPoint(px(35), px(35)), QPoint(px(90), px(50))));
    ASSERT_FALSE(text.isNull());
    EXPECT_NEAR(pixelsToMm(text.left(), 150), 40.0, 1.0);
}

// At 72 dpi a pixel is 20 twips, so the landscape sheet is 16840 / 20 = 842 pixels wide and 11907
// / 20 = 595.35, in whole pixels 595, high.
TEST(PageExport, LandscapePngIsTheLandscapeSheet)
{
    QTemporaryDir dir;
    PrintJobInput in = a4Input(0, 0);
    in.geometry.orientation = 2;
    const QString png = dir.filePath(QStringLiteral("landscape.png"));
    ASSERT_TRUE(exportPagePng(in, png, 72).ok);
    EXPECT_EQ(QImage(png).size(), QSize(842, 595));
}

// The export is asserted before the external tools are asked for, so a failed export is reported
// even on a machine where the page cannot be read back.
TEST(PageExport, PdfKeepsTheTextsAsTextAndTheBoxesInPlace)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    const ExportResult result = exportPagePdf(knownPage(240, 240), pdf);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    if (!checkKnownPagePdf(pdf, dir.path()))
        GTEST_SKIP() << "pdftoppm or pdftotext (poppler-utils) is not installed";
}

namespace {

// The dictionaries of the image objects of a PDF, up to their streams.
QList<QByteArray> imageDictionaries(const QString& pdf)
{
    // Searches the raw bytes, which works as long as the dictionaries stand uncompressed in the
    // file. Each piece runs from its /Subtype key to the next "stream", so keys written before
    // /Subtype are not in it. A file that cannot be opened gives an empty list, and the callers'
    // counts then fail.
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QList<QByteArray> found;
    for (qsizetype at = bytes.indexOf("/Subtype /Image"); at >= 0; at = bytes.indexOf("/Subtype /Image", at + 1))
        found.append(bytes.mid(at, bytes.indexOf("stream", at) - at));
    return found;
}

// A page with its form image written as a PNG in `format` (grey ramp, 1-bit or colour).
PrintJobInput pageWithForm(const QTemporaryDir& dir, const QImage& form)
{
    // Each call writes form.png, so a second call with the same folder would overwrite the first
    // form; a test with two forms gives the second a name of its own.
    PrintJobInput in = knownPage(0, 0);
    in.formImagePath = dir.filePath(QStringLiteral("form.png"));
    EXPECT_TRUE(form.save(in.formImagePath, "PNG"));
    in.formImagePresent = in.IncludeFormImage = true;
    return in;
}

} // namespace

// The three forms have different sizes, all close to the proportions of A4, so the width and
// height found in the PDF show that the form went in without being resampled.
TEST(PageExport, TheFormImageGoesIntoThePdfAtItsOwnResolutionAndKind)
{
    // A grey scan stays grey, a 1-bit one 1-bit, a colour one colour: each at its own pixels.
    QImage grey(300, 424, QImage::Format_Grayscale8);
    // Two flat bands, 176 above and 224 below, meeting at row 212, half of 424; the raster check
    // at the end looks for one level near the top of the page and the other near its bottom.
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            grey.scanLine(y)[x] = uchar(y < 212 ? 176 : 224);
    QImage mono(640, 905, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(1);
    QImage colour(250, 354, QImage::Format_RGB32);
    colour.fill(qRgb(230, 200, 120));
    struct Case {
        const char* name;
        QImage form;
        QByteArray kind;
    };
    // The kind is compared as one run of bytes, line break included, so it also depends on the PDF
    // writer putting /BitsPerComponent straight before /ColorSpace.
    for (const Case& c : {Case{"grey", grey, "/BitsPerComponent 8\n/ColorSpace /DeviceGray"},
                          Case{"1-bit", mono, "/BitsPerComponent 1\n/ColorSpace /DeviceGray"},
                          Case{"colour", colour, "/BitsPerComponent 8\n/ColorSpace /DeviceRGB"}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        ASSERT_TRUE(exportPagePdf(pageWithForm(dir, c.form), pdf).ok);
        const QList<QByteArray> images = imageDictionaries(pdf);
        ASSERT_EQ(images.size(), 1);
        EXPECT_TRUE(images[0].contains("/Width " + QByteArray::number(c.form.width()) + "\n")) << images[0].constData();
        EXPECT_TRUE(images[0].contains("/Height " + QByteArray::number(c.form.height()) + "\n"));
        EXPECT_TRUE(images[0].contains(c.kind)) << images[0].constData();
        // The page still reads: its boxes and texts where they belong, the form beneath.
        if (!checkKnownPagePdf(pdf, dir.path()))
            GTEST_SKIP() << "pdftoppm or pdftotext (poppler-utils) is not installed";
        if (c.form.format() == QImage::Format_Grayscale8) {
            const QImage page = rasterisePdf(pdf, 50, dir.path());
            EXPECT_TRUE(isColour(page, 10, 20, qRgb(176, 176, 176), 6));
            EXPECT_TRUE(isColour(page, 10, page.height() - 20, qRgb(224, 224, 224), 6));
        }
    }
}

namespace {

// A picture of a few colours scattered at random, so that its pixels make most of a PDF that holds it.
QImage sealPicture(QImage::Format format)
{
    // The last two colours differ only in alpha. RGB32 has no alpha, so there both come out as the
    // same opaque colour; in ARGB32 about a quarter of the pixels are fully transparent.
    const QRgb colours[] = {qRgba(255, 255, 255, 255), qRgba(200, 0, 0, 255), qRgba(120, 0, 40, 255),
                            qRgba(120, 0, 40, 0)};
    QImage seal(240, 240, format);
    quint32 random = 12345;
    for (int y = 0; y < seal.height(); ++y)
        for (int x = 0; x < seal.width(); ++x) {
            // A linear congruential generator with a fixed seed, so each call gives the same
            // picture; the unsigned product wraps round, which is well defined. The colour comes
            // from the upper bits because the low ones repeat after short periods.
            random = random * 1103515245u + 12345u;
            seal.setPixel(x, y, colours[(random >> 16) % 4]);
        }
    return seal;
}

// `pages` pages of the same input.
PageSequence samePages(const PrintJobInput& in, qsizetype pages)
{
    return {pages, [in](qsizetype) { return in; }};
}

} // namespace

// Each case is exported as one page and as ten, and the counts of image objects are compared. A
// picture that went in once per page would give ten times as many.
TEST(PageExport, PicturesOfEveryPageOfAPdfAreHeldOnce)
{
    // A seal on every row of a merge goes into the PDF once, however many pages show it: a keyed
    // picture, a masked one, one with its own transparency and the check mark alike.
    struct Case {
        const char* name;
        qint32 kind;
        QImage picture;
        QImage mask; // for kind 51
        qint32 key;  // row 7 (kinds 54, 55, 101) or the red of the key colour (kind 14)
    };
    const QImage mask = sealPicture(QImage::Format_RGB32).convertToFormat(QImage::Format_Grayscale8);
    const Case cases[] = {
        {"keyed", overlay::FigureKind::StampedPicture, sealPicture(QImage::Format_RGB32), {}, 0xFFFFFF},
        {"keyed PNG", overlay::FigureKind::PngKeyedPicture, sealPicture(QImage::Format_ARGB32), {}, 0x0000C8},
        {"masked", overlay::FigureKind::AlphaPicture, sealPicture(QImage::Format_RGB32), mask, 0},
        {"own transparency", overlay::FigureKind::Picture, sealPicture(QImage::Format_ARGB32), {}, 0},
        {"check mark", overlay::FigureKind::CheckMark, {}, {}, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintJobInput in = a4Input(0, 0);
        const qint16 picture = c.picture.isNull() ? 0 : in.overlay.pictures().add(c.picture);
        const qint16 alpha = c.mask.isNull() ? 0 : in.overlay.alphas().add(c.mask);
        // The row holds the kind, four edges in twips, then the picture's number in column 6 and
        // the key in column 7. The box is 1800 twips, or 1.25 inches, a side.
        overlay::FigureRow row{c.kind, 1500, 1500, 3300, 3300, 0, picture, c.key, 0, 0};
        // For a masked picture column 7 carries the mask's number instead of a key.
        if (c.kind == overlay::FigureKind::AlphaPicture)
            row[7] = alpha;
        if (c.kind == overlay::FigureKind::CheckMark)
            row = {c.kind, 1500, 1500, 3300, 3300, 0, 0, c.key, 255, 255};
        in.overlay.addFigure(row);

        QTemporaryDir dir;
        const QString one = dir.filePath(QStringLiteral("one.pdf"));
        const QString ten = dir.filePath(QStringLiteral("ten.pdf"));
        ASSERT_TRUE(exportPagesPdf(samePages(in, 1), one).ok);
        ASSERT_TRUE(exportPagesPdf(samePages(in, 10), ten).ok);
        // The count is not compared with 1, because a picture with transparency may be stored as
        // two image objects, its colours and its mask.
        const qsizetype onePage = imageDictionaries(one).size();
        EXPECT_GE(onePage, 1);
        EXPECT_EQ(imageDictionaries(ten).size(), onePage);
        if (!c.picture.isNull()) { // the tick is too small to tell by the file's size
            // Ten pages may take less than half as much again as one. As the scattered pixels make
            // up most of the file, a second copy of the picture would already break this.
            EXPECT_LT(QFileInfo(ten).size(), QFileInfo(one).size() * 3 / 2);
        }
        // A negative count means the tool is missing. Going on to the next case, instead of
        // skipping the test, still runs the byte checks for the rest.
        if (pdfPageCount(ten) < 0)
            continue; // poppler-utils is not installed
        EXPECT_EQ(pdfPageCount(ten), 10);
        const QImage first = rasterisePdfPage(ten, 1, 72, dir.path());
        // Two null images compare equal, so without this check a failed raster could let the
        // comparisons below pass.
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(rasterisePdfPage(ten, 10, 72, dir.path()), first);
        EXPECT_EQ(rasterisePdfPage(one, 1, 72, dir.path()), first);
    }
}

TEST(PageExport, PngPagesDrawTheirPicturesAsASinglePageDoes)
{
    // The pages of one export share their reduced pictures; each page is still the page alone.
    PrintJobInput in = a4Input(0, 0);
    // At 96 dpi a pixel is 15 twips: the two pictures span about 100 to 127 and 167 to 193 pixels
    // across, far fewer than the seal's 240, so both have to be reduced.
    in.overlay.addFigure({overlay::FigureKind::StampedPicture, 1500, 1500, 1900, 1900, 0,
                          in.overlay.pictures().add(sealPicture(QImage::Format_RGB32)), 0xFFFFFF, 0, 0});
    in.overlay.addFigure({overlay::FigureKind::Picture, 2500, 1500, 2900, 1900, 0,
                          in.overlay.pictures().add(sealPicture(QImage::Format_ARGB32)), 0, 0, 0});
    QTemporaryDir dir;
    const auto path = [&dir](qsizetype page) { return dir.filePath(QStringLiteral("page%1.png").arg(page)); };
    ASSERT_TRUE(exportPagesPng(samePages(in, 3), path, 96).ok);
    // Both sides are turned into RGB32 because QImage's comparison also looks at the format, and a
    // PNG read back may come in another one.
    const QImage alone = renderPageImage(in, 96).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(alone.isNull());
    EXPECT_FALSE(inkBounds(alone, 200, QRect(QPoint(95, 95), QPoint(200, 130))).isNull()); // the pictures show
    for (qsizetype page = 0; page < 3; ++page)
        EXPECT_EQ(QImage(path(page)).convertToFormat(QImage::Format_RGB32), alone) << page;
}

TEST(PageExport, AGreyFormImageOnALaterPageStillGoesInAsGrey)
{
    // The first page has a colour form, the second a grey one: the PDF holds both pages, the grey
    // scan as grey, the colour one as colour.
    QTemporaryDir dir;
    QImage colour(250, 354, QImage::Format_RGB32);
    colour.fill(qRgb(230, 200, 120));
    QImage grey(300, 424, QImage::Format_Grayscale8);
    grey.fill(176);
    const PrintJobInput first = pageWithForm(dir, colour);
    PrintJobInput second = first;
    second.formImagePath = dir.filePath(QStringLiteral("grey.png"));
    ASSERT_TRUE(grey.save(second.formImagePath, "PNG"));
    const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
    const ExportResult result =
        exportPagesPdf({2, [&](qsizetype page) { return page == 0 ? first : second; }}, pdf);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    const QList<QByteArray> images = imageDictionaries(pdf);
    ASSERT_EQ(images.size(), 2);
    // The order of the objects in the file is left open: with two images and one colour space
    // each, one must be the colour form and the other the grey.
    EXPECT_TRUE(images[0].contains("/ColorSpace /DeviceRGB") || images[1].contains("/ColorSpace /DeviceRGB"));
    EXPECT_TRUE(images[0].contains("/ColorSpace /DeviceGray") || images[1].contains("/ColorSpace /DeviceGray"));
    if (pdfPageCount(pdf) >= 0) {
        EXPECT_EQ(pdfPageCount(pdf), 2);
    }
}

TEST(PageExport, UnwritableOutputIsReported)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/page"));
    const ExportResult pdf = exportPagePdf(knownPage(0, 0), missing + QStringLiteral(".pdf"));
    EXPECT_FALSE(pdf.ok);
    EXPECT_FALSE(pdf.message.isEmpty());
    const ExportResult png = exportPagePng(knownPage(0, 0), missing + QStringLiteral(".png"), 100);
    EXPECT_FALSE(png.ok);
    EXPECT_FALSE(png.message.isEmpty());
    // This folder exists and can be written to, so the refusal comes from the 5000 dpi.
    EXPECT_FALSE(exportPagePng(knownPage(0, 0), dir.filePath(QStringLiteral("x.png")), 5000).ok);
}

TEST(ExportArguments, ReadsEveryOption)
{
    // The first name that belongs to no option is the overlay and the second the output.
    // Upper-case PNG still selects the PNG format, and the shift is one argument holding x before
    // y, with fraction and minus sign allowed.
    const ExportArguments args = parseExportArguments(
        {QStringLiteral("--form"), QStringLiteral("form.jpg"), QStringLiteral("--magnification"),
         QStringLiteral("150"), QStringLiteral("--shift"), QStringLiteral("10,-2.5"),
         QStringLiteral("--landscape"), QStringLiteral("--dpi"), QStringLiteral("200"),
         QStringLiteral("in.twl"), QStringLiteral("out.PNG")});
    ASSERT_TRUE(args.request.has_value()) << args.error.toStdString();
    const ExportRequest& r = *args.request;
    EXPECT_EQ(r.formImagePath, QStringLiteral("form.jpg"));
    EXPECT_EQ(r.magnification, 150);
    EXPECT_DOUBLE_EQ(r.shiftXmm, 10.0);
    EXPECT_DOUBLE_EQ(r.shiftYmm, -2.5);
    EXPECT_TRUE(r.landscape);
    EXPECT_EQ(r.dpi, 200);
    EXPECT_EQ(r.overlayPath, QStringLiteral("in.twl"));
    EXPECT_EQ(r.format, ExportFormat::Png);

    const ExportArguments plain = parseExportArguments({QStringLiteral("a.twl"), QStringLiteral("b.pdf")});
    ASSERT_TRUE(plain.request.has_value());
    EXPECT_EQ(plain.request->format, ExportFormat::Pdf);
    EXPECT_EQ(plain.request->magnification, 100);
    EXPECT_FALSE(plain.request->landscape);
    EXPECT_TRUE(plain.request->formImagePath.isEmpty());
}

TEST(ExportArguments, BadArgumentsGiveAMessageAndNoExport)
{
    // From the top: too few or too many names, an output suffix that is wrong or missing,
    // magnifications of 39, 211 and a word, shifts without two numbers, a dpi of 0, a dpi for a
    // PDF, options lacking a value, and an unknown option. In --form a.twl b.pdf the option takes
    // a.twl as its value, so just one file name is left.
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
        EXPECT_FALSE(parsed.request.has_value()) << args.join(u' ').toStdString();
        EXPECT_FALSE(parsed.error.isEmpty()) << args.join(u' ').toStdString();
        EXPECT_FALSE(parsed.helpRequested);
    }
}

TEST(ExportArguments, HelpWinsOverEverythingElse)
{
    // A single file name alone is an error, as tested above; with --help added the result asks for
    // help instead, and still holds no request to run.
    const ExportArguments args = parseExportArguments({QStringLiteral("a.twl"), QStringLiteral("--help")});
    EXPECT_TRUE(args.helpRequested);
    EXPECT_FALSE(args.request.has_value());
    EXPECT_TRUE(exportUsage().contains(QStringLiteral("--magnification")));
}
