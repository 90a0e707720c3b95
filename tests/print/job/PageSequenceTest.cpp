// Several pages as one job or one file: pages, progress and stopping, the form image read and held once.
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

constexpr int kTextTwips = 2268; // 40 mm
// A box at 100 … 150 mm across and down, only on the pages that ask for it.
const QRectF kExtraBoxMm(100, 100, 50, 50);

// 567 twips are 10 mm, so the small box lies at 10 to 20 mm on each page, clear of the caption at
// 40 mm. The extra box's 5670 to 8505 twips must stay in step with kExtraBoxMm, where
// extraBoxInked looks for it.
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

// The tests compare these with the text read back from the PDF and expect three pages, so adding
// or removing a caption also changes their numbers.
const QStringList kCaptions{QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie")};

// boxFromPage counts from 0, and -1 means no extra box; 2 puts it on the third of three pages. The
// page count comes from the same list the lambda copies, so at(page) stays in range for the pages
// of the sequence.
PageSequence captionPages(const QStringList& captions, int boxFromPage = -1)
{
    return {captions.size(), [captions, boxFromPage](qsizetype page) {
                return captionPage(captions.at(page), boxFromPage >= 0 && page >= boxFromPage);
            }};
}

// The tests open the file while this printer still exists, so printPages has to finish the
// document before it returns and not leave that to the printer's destructor.
std::unique_ptr<QPrinter> pdfPrinter(const QString& path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

bool havePoppler()
{
    // pdfinfo counts the pages, pdftotext reads the captions and pdftoppm makes the rasters; a
    // test that needs them skips at its start if one is missing.
    return !findTool(QStringLiteral("pdfinfo")).isEmpty() && !findTool(QStringLiteral("pdftotext")).isEmpty() &&
           !findTool(QStringLiteral("pdftoppm")).isEmpty();
}

// The texts of the PDF's pages, trimmed, in order.
QStringList pageTexts(const QString& pdf)
{
    QStringList texts;
    // The count is negative without its tool, which gives an empty list here. Pages are numbered
    // from 1, as the poppler tools do.
    const int pages = pdfPageCount(pdf);
    for (int page = 1; page <= pages; ++page)
        texts << pdfPageText(pdf, page).trimmed();
    return texts;
}

bool extraBoxInked(const QString& pdf, int page, const QString& work)
{
    constexpr int dpi = 50;
    // A box of 50 mm is about 98 pixels at 50 dpi, so a coarse raster is enough. The search area
    // is the box plus 2 mm, which keeps the caption and the small box out of it.
    const QImage image = rasterisePdfPage(pdf, page, dpi, work);
    EXPECT_FALSE(image.isNull());
    return !inkRectMm(image, dpi, kExtraBoxMm.adjusted(-2, -2, 2, 2)).isNull();
}

} // namespace

TEST(PageSequence, PagesPrintAsOneJobInOrderAndShareTheirFormImageWhichThePdfHoldsOnce)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are needed";
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("form.png"));
    QImage grey(120, 170, QImage::Format_RGB32);
    grey.fill(qRgb(200, 210, 220));
    ASSERT_TRUE(grey.save(form));
    PageSequence pages = captionPages(kCaptions);
    // The lambda takes a copy of the old function before pages.input is replaced, so inner still
    // makes the caption page; calling pages.input inside would make the lambda call itself without
    // end.
    pages.input = [inner = pages.input, form](qsizetype page) {
        PrintJobInput in = inner(page);
        in.formImagePath = form;
        in.formImagePresent = in.IncludeFormImage = true;
        return in;
    };
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    std::vector<std::pair<qsizetype, qsizetype>> calls;
    const auto printer = pdfPrinter(pdf);
    // The callback runs once after each page with the number of pages done, counted from 1, and
    // its true lets the job go on.
    const PagesResult result = printPages(pages, *printer, [&calls](qsizetype done, qsizetype total) {
        calls.emplace_back(done, total);
        return true;
    });
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.pagesPrinted, 3);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.formReads, 1);
    const std::vector<std::pair<qsizetype, qsizetype>> expected{{1, 3}, {2, 3}, {3, 3}};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(pageTexts(pdf), kCaptions);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The picture is opaque and needs no mask image, so one image object means that the three
    // pages refer to the same form.
    EXPECT_EQ(file.readAll().count("/Subtype /Image"), 1);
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
        // With stopAfter 2 the callback answers true after page 1 (1 < 2) and false after page 2,
        // so two pages are printed and the third is not. A stopped job still counts as ok; the
        // cancelled flag tells it apart.
        const PagesResult result = printPages(captionPages(kCaptions), *printer,
                                              [&c](qsizetype done, qsizetype) { return done < c.stopAfter; });
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.pagesPrinted, c.printed);
        EXPECT_EQ(result.cancelled, c.cancelled);
        EXPECT_EQ(pageTexts(pdf), kCaptions.mid(0, c.printed));
    }
}

TEST(PageSequence, EachPageDrawsItsOwnFigures)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are needed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    const auto printer = pdfPrinter(pdf);
    const PagesResult result = printPages(captionPages(kCaptions, 2), *printer);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.formReads, 0);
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
    if (printer->supportsMultipleCopies())
        GTEST_SKIP() << "this PDF printer makes copies itself";
    PageSequence pages = captionPages(kCaptions);
    pages.input = [inner = pages.input](qsizetype page) {
        PrintJobInput in = inner(page);
        in.copies = 2;
        return in;
    };
    const PagesResult result = printPages(pages, *printer);
    ASSERT_TRUE(result.ok());
    // pagesPrinted counts the pages of the sequence, not the sheets: three pages with two copies
    // each give six in the file.
    EXPECT_EQ(result.pagesPrinted, 3);
    EXPECT_EQ(pageTexts(pdf), (QStringList{"Alpha", "Alpha", "Bravo", "Bravo", "Charlie", "Charlie"}));
}

TEST(PageSequence, TheFormImageIsReadAgainOnlyWhenAPagePrintsAnotherOne)
{
    QTemporaryDir dir;
    const auto writeForm = [&dir](const char* name, QRgb colour) {
        QImage image(30, 40, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(QLatin1String(name));
        EXPECT_TRUE(image.save(path));
        return path;
    };
    const QString red = writeForm("red.png", qRgb(255, 0, 0));
    const QString blue = writeForm("blue.png", qRgb(0, 0, 255));
    PrintJobInput in = captionPage(QStringLiteral("x"));
    in.formImagePresent = in.IncludeFormImage = true;
    in.formImagePath = red;

    PrintedFormCache forms({});
    EXPECT_EQ(forms.formFor(in).image.pixel(1, 1), qRgb(255, 0, 0));
    // Texts, figures and the form's placement are the page's own: the picture is the same.
    PrintJobInput other = in;
    other.overlay.text(0).caption = QStringLiteral("他の値");
    other.overlay.addFigure(filledBox(0, 0, 100, 100));
    other.magnification = 120;
    forms.formFor(other);
    EXPECT_EQ(forms.reads(), 1);
    other.formImagePath = blue;
    EXPECT_EQ(forms.formFor(other).image.pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(forms.reads(), 2);
    other.IncludeFormImage = false;
    // A page that prints no form gets a null image, and no read is counted although its path is
    // still set.
    EXPECT_TRUE(forms.formFor(other).image.isNull());
    EXPECT_EQ(forms.reads(), 2);
    EXPECT_EQ(forms.formFor(in).image.pixel(1, 1), qRgb(255, 0, 0));
    // The cache holds one form, not a list: blue took the place of red, so going back to red costs
    // a third read.
    EXPECT_EQ(forms.reads(), 3);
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
    // Taken before the failing export, to show byte for byte that the good file was neither
    // emptied nor replaced.
    const QByteArray before = old.readAll();
    old.close();
    // A sequence that gives no page writes nothing.
    EXPECT_FALSE(exportPagesPdf(PageSequence{0, captionPages(kCaptions).input}, pdf).ok);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before);
}

TEST(PageExport, PngPagesAreAllWrittenOrNone)
{
    QTemporaryDir dir;
    const auto numbered = [&dir](qsizetype page) { return dir.filePath(QStringLiteral("p%1.png").arg(page + 1)); };
    const ExportResult written = exportPagesPng(captionPages(kCaptions), numbered, 40);
    ASSERT_TRUE(written.ok) << written.message.toStdString();
    for (int page = 0; page < 3; ++page) {
        const QImage image(numbered(page));
        ASSERT_FALSE(image.isNull());
        // The A4 width at 40 dpi is 11907 × 40 / 1440 = 330.75, rounded to 331 pixels.
        EXPECT_EQ(image.width(), qRound(11907 * 40 / 1440.0));
    }
    // Same first pages, different texts: the pictures differ where the text is.
    EXPECT_NE(QImage(numbered(0)), QImage(numbered(1)));

    // The third page cannot be written: the two before it are taken back.
    QTemporaryDir other;
    // Pages count from 0, so pages 0 and 1 get good paths and page 2 goes into a folder that does
    // not exist. The failure has to come last, when there is already something to take back.
    const auto intoMissingFolder = [&other](qsizetype page) {
        return page < 2 ? other.filePath(QStringLiteral("q%1.png").arg(page + 1))
                        : other.filePath(QStringLiteral("missing/q3.png"));
    };
    const ExportResult failed = exportPagesPng(captionPages(kCaptions), intoMissingFolder, 40);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.message.isEmpty());
    EXPECT_TRUE(QDir(other.path()).entryList(QDir::Files).isEmpty());

    // Files of an earlier run under the same names stay as they were when a later page fails.
    QFile earlier(other.filePath(QStringLiteral("q1.png")));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier page");
    earlier.close();
    EXPECT_FALSE(exportPagesPng(captionPages(kCaptions), intoMissingFolder, 40).ok);
    // q1.png must keep its old bytes, and q2.png, which had no earlier file, must not appear. An
    // export that wrote straight to the final names would have destroyed q1.png before the third
    // page failed.
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files), QStringList{QStringLiteral("q1.png")});
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("an earlier page"));
}
