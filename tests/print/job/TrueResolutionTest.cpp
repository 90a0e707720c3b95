// Pictures and seals print as sharp as they came in: a 300-dpi picture of 1-pixel stripes and a 300-dpi seal, exported and printed at 600 dpi; an overlay of full-resolution pictures reopens to the same page.
#include "PrintJobTestSupport.h"

#include "overlay/file/OverlayFile.h"
#include "print/job/PageExport.h"
#include "print/job/PrintJob.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;
using namespace tw::print;
using namespace tw::print::testsupport;

namespace {

// Asked by the tests that read a PDF back. Those that render straight to an image run without the
// tool.
bool havePdftoppm() { return !findTool(QStringLiteral("pdftoppm")).isEmpty(); }

} // namespace

// Rendered directly to an image, with no PDF between, so a failure here lies in the page drawing
// itself.
TEST(TrueResolution, ExportedAt600DpiEveryStripeKeepsItsEdgeAndTheSealIsItsSize)
{
    const QImage page = renderPageImage(truePicturesPage(240, 240), 600);
    // Must hold before the places are checked, as they are read as 600-dpi pixels of the sheet.
    // The height agrees with 56.7 twips per mm: 297 mm are 16839.9 twips, or 7016.6 pixels.
    ASSERT_EQ(page.size(), QSize(4961, 7017));
    expectTruePictures(page, QPoint(0, 0));
}

TEST(TrueResolution, InAnExportedPdfThePicturesKeepTheirPixels)
{
    if (!havePdftoppm())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is needed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    ASSERT_TRUE(exportPagePdf(truePicturesPage(0, 0), pdf).ok);
    const QRect area = truePicturesArea600();
    // At 600 dpi one pixel of a 300-dpi picture covers two, which is what the stripes are judged
    // by. The area's corner goes along so that the cut-out can be placed on the sheet.
    expectTruePictures(rasterisePdfGreyArea(pdf, 600, dir.path(), area), area.topLeft());
}

// The same page and the same check as for the export, but sent through QPrinter, so the two ways
// to a PDF are held to one standard.
TEST(TrueResolution, APrintJobIntoAPdfKeepsThemToo)
{
    if (!havePdftoppm())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is needed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    ASSERT_TRUE(GoPrint5(truePicturesPage(0, 0), printer).ok());
    const QRect area = truePicturesArea600();
    expectTruePictures(rasterisePdfGreyArea(pdf, 600, dir.path(), area), area.topLeft());
}

TEST(TrueResolution, AnOverlayOfFullResolutionPicturesReopensToTheSamePage)
{
    // The page's 300-dpi pictures with a PNG of an alpha channel beside them, saved and opened.
    PrintJobInput before = truePicturesPage(0, 0);
    QImage colour(300, 150, QImage::Format_RGB32);
    QImage mask(300, 150, QImage::Format_RGB32);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 300; ++x) {
            colour.setPixel(x, y, qRgb(x % 256, 40, 200));
            // Squares of 10 pixels, black at the top left. With the colour changing from column to
            // column, a picture scaled or shifted on the way through the file would alter the
            // page.
            mask.setPixel(x, y, (x / 10 + y / 10) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
    const qint16 picture = before.overlay.pictures().add(colour);
    const qint16 alpha = before.overlay.alphas().add(mask);
    // 1440 × 720 twips are 1 × 0.5 inch, so 300 × 150 pixels again make 300 dpi. At 100 mm down it
    // lies below the stripes and the seal.
    before.overlay.addFigure({overlay::FigureKind::AlphaPicture, 1134, 5670, 1134 + 1440, 5670 + 720, 0, picture,
                              alpha, 0, 0});

    const QByteArray file = overlay::file::encodeOverlay(overlay::file::takeFromOverlay(before.overlay));
    ASSERT_FALSE(file.isEmpty());
    const overlay::file::ReadResult read = overlay::file::readOverlayBytes(file, QString());
    ASSERT_TRUE(read.complete);
    PrintJobInput after = before;
    // Everything but the overlay is kept from the first page. Starting from an empty overlay,
    // whatever is drawn afterwards came out of the file.
    after.overlay = overlay::Overlay();
    overlay::file::applyToOverlay(read.data, after.overlay);
    EXPECT_EQ(after.overlay.pictures().picture(0).size(), QSize(591, 295));

    const QImage first = renderPageImage(before, 600);
    // Two failed renderings would be equal null images, so the first must be shown to exist.
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(renderPageImage(after, 600), first);
}
