// Several pages as one job or one file: pages, progress and stopping, the shared page bitmap.
#include "PrintJobTestSupport.h"

#include "print/job/PageExport.h"
#include "print/job/PageSequence.h"
#include "print/job/PrintJob.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace tw;
using namespace tw::print;
using namespace tw::print::testsupport;

namespace {

// Prints or exports three captioned pages as one run and reads the result back page by page with
// the poppler tools. captionPages supplies a page count and a function that builds the input for a
// page on request; printPages and the exporters pull from it. Pages that differ just in their
// texts share one bitmap, counted in compositions, and sameComposition decides whether two inputs
// may share. Other tests cover stopping through the progress callback, copies, and failures that
// must leave files as they were. Page numbers start at 0 in a sequence and at 1 in the PDF
// helpers.
constexpr int kTextTwips = 2268; // 40 mm
// A box at 100 … 150 mm across and down, only on the pages that ask for it.
const QRectF kExtraBoxMm(100, 100, 50, 50);

// At 56.7 twips per millimetre the small box lies at 10 … 20 mm and the extra one at 100 … 150 mm,
// well apart from each other and from the caption at 40 mm.
PrintJobInput captionPage(const QString& caption, bool extraBox = false)
{
    PrintJobInput in = a4Input();
    in.overlay.addFigure(filledBox(567, 567, 1134, 1134));
    in.overlay.addText(textItem(caption, kTextTwips, kTextTwips, 14.0f, QStringLiteral("DejaVu Sans")));
    if (extraBox)
        in.overlay.addFigure(filledBox(5670, 5670, 8505, 8505));
    in.documentName = QStringLiteral("twpages");
    return in;
}

const QStringList kCaptions{QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie")};

// boxFromPage is a zero-based index from which pages carry the extra box: 2 gives it to the third
// of three pages, and the default −1 to none.
PageSequence captionPages(const QStringList& captions, int boxFromPage = -1)
{
    // The captions are captured by value because the function is called after this one has
    // returned.
    return {captions.size(), [captions, boxFromPage](qsizetype page) {
                return captionPage(captions.at(page), boxFromPage >= 0 && page >= boxFromPage);
            }};
}

std::unique_ptr<QPrinter> pdfPrinter(const QString& path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    // The paper matches a4Input, so page and sheet have the same size.
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

// All three tools are required together, so a test may skip although the one it uses is installed.
bool havePoppler()
{
    return !findTool(QStringLiteral("pdfinfo")).isEmpty() && !findTool(QStringLiteral("pdftotext")).isEmpty() &&
           !findTool(QStringLiteral("pdftoppm")).isEmpty();
}

// The texts of the PDF's pages, trimmed, in order.
QStringList pageTexts(const QString& pdf)
{
    QStringList texts;
    const int pages = pdfPageCount(pdf);
    // Trimming also removes the line ends and form feed that pdftotext puts after a page's text.
    for (int page = 1; page <= pages; ++page)
        texts << pdfPageText(pdf, page).trimmed();
    return texts;
}

bool extraBoxInked(const QString& pdf, int page, const QString& work)
{
    constexpr int dpi = 50;
    const QImage image = rasterisePdfPage(pdf, page, dpi, work);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function returning bool.
    EXPECT_FALSE(image.isNull());
    // The window reaches 2 mm past the box, about four pixels at 50 dpi, and stays clear of the
    // caption and the small box.
    return !inkRectMm(image, dpi, kExtraBoxMm.adjusted(-2, -2, 2, 2)).isNull();
}

} // namespace

TEST(PageSequence, PagesThatDifferOnlyInTheirTextsShareOneBitmapAndPrintAsOneJobInOrder)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are needed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    std::vector<std::pair<qsizetype, qsizetype>> calls;
    const auto printer = pdfPrinter(pdf);
    // The callback runs after a page is done, with the number done so far and the total; returning
    // true lets the job go on.
    const PagesResult result = printPages(captionPages(kCaptions), *printer, [&calls](qsizetype done, qsizetype total) {
        calls.emplace_back(done, total);
        return true;
    });
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.pagesPrinted, 3);
    EXPECT_FALSE(result.cancelled);
    // The captions are not part of the bitmap, so the first page's bitmap serves all three. The
    // page texts checked below show that each page still gets its own caption.
    EXPECT_EQ(result.compositions, 1);
    EXPECT_DOUBLE_EQ(result.scale, 4.0);
    const std::vector<std::pair<qsizetype, qsizetype>> expected{{1, 3}, {2, 3}, {3, 3}};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(pageTexts(pdf), kCaptions);
}

TEST(PageSequence, ProgressSayingStopEndsTheJobCleanlyAfterThatPage)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are needed";
    struct Case {
        qsizetype stopAfter;
        qsizetype printed;
        bool cancelled;
    };
    // Stopping after the last page is no cancel: every page was sent.
    for (const Case c : {Case{1, 1, true}, Case{2, 2, true}, Case{3, 3, false}}) {
        SCOPED_TRACE(testing::Message() << "stop after " << c.stopAfter);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
        const auto printer = pdfPrinter(pdf);
        // With stopAfter = 2 the callback returns true at 1 and false at 2, so the third page is
        // not sent. With 3 it returns false when nothing is left to stop.
        const PagesResult result = printPages(captionPages(kCaptions), *printer,
                                              [&c](qsizetype done, qsizetype) { return done < c.stopAfter; });
        // Stopping is not an error: ok() stays true and cancelled tells the difference.
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.pagesPrinted, c.printed);
        EXPECT_EQ(result.cancelled, c.cancelled);
        // The stopped job must still be a complete, readable PDF holding exactly the pages sent.
        EXPECT_EQ(pageTexts(pdf), kCaptions.mid(0, c.printed));
    }
}

TEST(PageSequence, APageWhoseFiguresDifferGetsABitmapOfItsOwn)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are needed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    const auto printer = pdfPrinter(pdf);
    const PagesResult result = printPages(captionPages(kCaptions, 2), *printer);
    ASSERT_TRUE(result.ok());
    // Pages one and two share a bitmap; the extra box on page three forces a second one.
    EXPECT_EQ(result.compositions, 2);
    ASSERT_EQ(pdfPageCount(pdf), 3);
    EXPECT_FALSE(extraBoxInked(pdf, 1, dir.path()));
    EXPECT_FALSE(extraBoxInked(pdf, 2, dir.path()));
    EXPECT_TRUE(extraBoxInked(pdf, 3, dir.path()));
}

TEST(PageSequence, WhereThePrinterCannotMakeCopiesEachPageComesCopiesTimesBeforeTheNext)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are needed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    const auto printer = pdfPrinter(pdf);
    // A printer that makes copies itself would be handed the count instead, and the page order
    // tested here would not arise.
    if (printer->supportsMultipleCopies())
        GTEST_SKIP() << "this PDF printer makes copies itself";
    PageSequence pages = captionPages(kCaptions);
    // The old function is copied into the lambda before pages.input is replaced. Calling
    // pages.input from inside would make the lambda call itself without end.
    pages.input = [inner = pages.input](qsizetype page) {
        PrintJobInput in = inner(page);
        in.copies = 2;
        return in;
    };
    const PagesResult result = printPages(pages, *printer);
    ASSERT_TRUE(result.ok());
    // Pages are counted, not copies: three here, although the PDF holds six.
    EXPECT_EQ(result.pagesPrinted, 3);
    EXPECT_EQ(pageTexts(pdf), (QStringList{"Alpha", "Alpha", "Bravo", "Bravo", "Charlie", "Charlie"}));
}

TEST(PageSequence, AFirstPageThatCannotBeComposedSendsNothing)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    const auto printer = pdfPrinter(pdf);
    ComposeLimits tiny;
    // 64 bytes hold 16 pixels of four bytes, far too few for a page even at scale 1.
    tiny.maxImageBytes = 64;
    bool asked = false;
    const PagesResult result = printPages(captionPages(kCaptions), *printer, [&asked](qsizetype, qsizetype) {
        asked = true;
        return true;
    }, tiny);
    EXPECT_EQ(result.status, PrintResult::Status::PageImageFailed);
    EXPECT_EQ(result.pagesPrinted, 0);
    // No page was finished, so there is no progress to report.
    EXPECT_FALSE(asked);
    // The printer creates its file when painting begins, so the first page has to be composed
    // before that; otherwise a failed job would leave an empty document behind.
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST(PageSequence, OnlyWhatGoesIntoTheBitmapMakesPagesComposeUnlike)
{
    struct Case {
        const char* change;
        std::function<void(PrintJobInput&)> apply;
        bool same;
    };
    // Texts, job name, copies and calibration may differ between pages that share a bitmap. The
    // form image's path and magnification may differ too while it is not printed. Figures,
    // pictures, orientation, offsets and screen units may not: one column moved by 15 twips, a
    // single pixel at scale 1, is enough.
    const std::vector<Case> cases{
        {"caption", [](PrintJobInput& in) { in.overlay.text(0).caption = QStringLiteral("他の値"); }, true},
        {"rotation", [](PrintJobInput& in) { in.overlay.textRotation()[0] = 90; }, true},
        {"job name and copies", [](PrintJobInput& in) { in.documentName = "x"; in.copies = 3; }, true},
        {"calibration", [](PrintJobInput& in) { in.calibration = PrintCalibration{1.0, 1.0, 1.0, 1.0}; }, true},
        {"form image not printed", [](PrintJobInput& in) { in.formImagePath = "/elsewhere.png"; in.magnification = 120; }, true},
        {"figure moved", [](PrintJobInput& in) { in.overlay.figures().row(0)[1] += 15; }, false},
        {"figure added", [](PrintJobInput& in) { in.overlay.addFigure(filledBox(0, 0, 100, 100)); }, false},
        {"picture added", [](PrintJobInput& in) { in.overlay.pictures().add(QImage(4, 4, QImage::Format_RGB32)); }, false},
        {"orientation", [](PrintJobInput& in) { in.geometry.orientation = 2; }, false},
        {"offsets", [](PrintJobInput& in) { in.geometry.offsetX += 1; }, false},
        {"screen units", [](PrintJobInput& in) { in.twipsPerPixelX = 12; }, false},
        {"form image printed", [](PrintJobInput& in) { in.formImagePresent = true; in.IncludeFormImage = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Both inputs start as equal copies and one change is applied to b, so the answer depends
        // on that change alone.
        const PrintJobInput a = captionPage(QStringLiteral("{{氏名}}"));
        PrintJobInput b = a;
        c.apply(b);
        EXPECT_EQ(sameComposition(a, b), c.same);
    }
    // The printed form image: its file and placement count.
    PrintJobInput a = captionPage(QStringLiteral("x"));
    // With both flags set the form image is printed, and the path and magnification that made no
    // difference above now count.
    a.formImagePresent = a.IncludeFormImage = true;
    a.formImagePath = QStringLiteral("/form.png");
    for (const auto& change : std::vector<std::function<void(PrintJobInput&)>>{
             [](PrintJobInput& in) { in.formImagePath = "/other.png"; },
             [](PrintJobInput& in) { in.magnification = 90; }, [](PrintJobInput& in) { in.shiftYmm = 1.5; },
             [](PrintJobInput& in) { in.formImageWide = true; }}) {
        PrintJobInput b = a;
        change(b);
        EXPECT_FALSE(sameComposition(a, b));
    }
}

TEST(PageExport, PagesGoIntoOnePdfInOrderAndAFailedExportLeavesTheFileAsItWas)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are needed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
    const ExportResult written = exportPagesPdf(captionPages(kCaptions), pdf);
    ASSERT_TRUE(written.ok) << written.message.toStdString();
    EXPECT_EQ(pageTexts(pdf), kCaptions);

    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The bytes of the good export are kept for comparison, and the file is closed before the next
    // export targets the same path.
    const QByteArray before = old.readAll();
    old.close();
    ComposeLimits tiny;
    tiny.maxImageBytes = 64;
    // This export fails on its first page, so the existing file must not be emptied before
    // composing has succeeded.
    EXPECT_FALSE(exportPagesPdf(captionPages(kCaptions), pdf, tiny).ok);
    // Opening by name again would also reveal another file put in its place.
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before);
}

TEST(PageExport, PngPagesAreAllWrittenOrNone)
{
    QTemporaryDir dir;
    // The exporter passes zero-based page numbers, so the files are p1.png to p3.png.
    const auto numbered = [&dir](qsizetype page) { return dir.filePath(QStringLiteral("p%1.png").arg(page + 1)); };
    const ExportResult written = exportPagesPng(captionPages(kCaptions), numbered, 40);
    ASSERT_TRUE(written.ok) << written.message.toStdString();
    for (int page = 0; page < 3; ++page) {
        const QImage image(numbered(page));
        ASSERT_FALSE(image.isNull());
        // 11907 twips at 40 dpi are 330.75 pixels, rounded to 331.
        EXPECT_EQ(image.width(), qRound(11907 * 40 / 1440.0));
    }
    // Same first pages, different texts: the pictures differ where the text is.
    EXPECT_NE(QImage(numbered(0)), QImage(numbered(1)));

    // The third page cannot be written: the two before it are taken back.
    QTemporaryDir other;
    // Pages 0 and 1 go to a folder that exists and page 2 to one that does not, so the failure
    // comes when two pages have already been handled.
    const auto intoMissingFolder = [&other](qsizetype page) {
        return page < 2 ? other.filePath(QStringLiteral("q%1.png").arg(page + 1))
                        : other.filePath(QStringLiteral("missing/q3.png"));
    };
    const ExportResult failed = exportPagesPng(captionPages(kCaptions), intoMissingFolder, 40);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.message.isEmpty());
    // The listing takes in all plain files, so a leftover temporary file would fail the test as
    // well as a leftover page.
    EXPECT_TRUE(QDir(other.path()).entryList(QDir::Files).isEmpty());

    // Files of an earlier run under the same names stay as they were when a later page fails.
    QFile earlier(other.filePath(QStringLiteral("q1.png")));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier page");
    earlier.close();
    // q1.png now exists beforehand and q2.png does not, so after the failure the first must have
    // its old content and the second must be gone.
    EXPECT_FALSE(exportPagesPng(captionPages(kCaptions), intoMissingFolder, 40).ok);
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files), QStringList{QStringLiteral("q1.png")});
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    // The name alone would not show an overwritten page, so the content is compared too.
    EXPECT_EQ(earlier.readAll(), QByteArray("an earlier page"));
}
