// Vertical and boxed texts printed by GoPrint5 into a PDF: where the characters land, their forms, their text.
#include "PrintJobTestSupport.h"
#include "WritingChecks.h"

#include "print/job/PageExport.h"
#include "print/job/PrintJob.h"

#include <QFontDatabase>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;
using namespace tw::print;
using namespace tw::print::testsupport;

namespace {

bool ipaGothicInstalled()
{
    return QFontDatabase::families().contains(QStringLiteral("IPAGothic"));
}

constexpr int kDpi = 300;
constexpr double kEmMm = 12.0 * 20.0 / 56.7; // 12 points

int twips(double mm)
{
    return qRound(mm * 56.7);
}

// Of the pixel rows of a strip (mm), how many have ink; and the most ink along one row.
struct StripInk {
    int rows = 0;
    int inkedRows = 0;
    int longestRow = 0;
    int width = 0;
};

StripInk inkIn(const QImage& page, const QRectF& stripMm)
{
    const QRect strip = pixelsCovering(stripMm, kDpi).intersected(page.rect());
    StripInk ink{strip.height(), 0, 0, strip.width()};
    for (int y = strip.top(); y <= strip.bottom(); ++y) {
        int n = 0;
        for (int x = strip.left(); x <= strip.right(); ++x)
            n += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
        ink.inkedRows += n > 0 ? 1 : 0;
        ink.longestRow = std::max(ink.longestRow, n);
    }
    return ink;
}

using Printed = bool (*)(PrintJobInput&, const QString& pdf);

bool throughGoPrint5(PrintJobInput& in, const QString& pdf)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    return GoPrint5(in, printer).ok();
}

bool throughExport(PrintJobInput& in, const QString& pdf)
{
    in.geometry.offsetX = in.geometry.offsetY = 0;
    return exportPagePdf(in, pdf).ok;
}

class RuledWriting : public ::testing::TestWithParam<Printed> {};

} // namespace

TEST(PrintJob, BoxedDigitsAndAVerticalAddressLandInTheirCellsAndReadBackAsText)
{
    if (!ipaGothicInstalled())
        GTEST_SKIP() << "the IPA Gothic font (fonts-ipafont-gothic) is not installed";
    QTemporaryDir dir;
    PrintJobInput in = a4Input(240, 240);
    addWritingPage(in);
    const QString pdf = dir.filePath(QStringLiteral("writing.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    ASSERT_TRUE(GoPrint5(in, printer).ok());
    if (!checkWritingPagePdf(pdf, dir.path()))
        GTEST_SKIP() << "pdftoppm or pdftotext (poppler-utils) is not installed";
}

TEST(PageExport, BoxedDigitsAndAVerticalAddressExportAsOnPaper)
{
    if (!ipaGothicInstalled())
        GTEST_SKIP() << "the IPA Gothic font (fonts-ipafont-gothic) is not installed";
    QTemporaryDir dir;
    PrintJobInput in = a4Input(0, 0);
    addWritingPage(in);
    const QString pdf = dir.filePath(QStringLiteral("export.pdf"));
    ASSERT_TRUE(exportPagePdf(in, pdf).ok);
    if (!checkWritingPagePdf(pdf, dir.path()))
        GTEST_SKIP() << "pdftoppm or pdftotext (poppler-utils) is not installed";
}

// An underlined vertical column at 150 mm, 100 mm and underlined 「1234567」 in 5.0 mm boxes at 30 mm,
// 40 mm, struck through 「12,800」 in the last six of 8 boxes at 30 mm, 60 mm, all 12 pt.
TEST_P(RuledWriting, UnderlinesAndStrikethroughsOfColumnsAndBoxesReachThePage)
{
    if (!ipaGothicInstalled())
        GTEST_SKIP() << "the IPA Gothic font (fonts-ipafont-gothic) is not installed";
    if (findTool(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    QTemporaryDir dir;
    PrintJobInput in = a4Input(240, 240);
    overlay::TextItem column = textItem(kVerticalAddress, twips(150), twips(100));
    column.writing.vertical = true;
    column.underline = true;
    overlay::TextItem digits = textItem(QStringLiteral("1234567"), twips(30), twips(40));
    digits.writing = {false, 50, 7};
    digits.underline = true;
    overlay::TextItem amount = textItem(QStringLiteral("12,800"), twips(30), twips(60));
    amount.writing = {false, 50, 8};
    amount.strikethrough = true;
    for (const overlay::TextItem& item : {column, digits, amount})
        in.overlay.addText(item);
    const QString pdf = dir.filePath(QStringLiteral("ruled.pdf"));
    ASSERT_TRUE(GetParam()(in, pdf));
    const QImage page = rasterisePdfGrey(pdf, kDpi, dir.path());
    ASSERT_FALSE(page.isNull());

    // Beside the column on its right, the whole length of its 14 cells; nothing past the line.
    const double length = kVerticalAddress.size() * kEmMm;
    const StripInk beside = inkIn(page, QRectF(150 + kEmMm + 0.05, 100.3, 0.5, length - 0.6));
    EXPECT_EQ(beside.inkedRows, beside.rows);
    EXPECT_EQ(inkIn(page, QRectF(150 + kEmMm + 0.7, 99, 3, length + 2)).inkedRows, 0);
    EXPECT_EQ(inkIn(page, QRectF(150 + kEmMm + 0.05, 100 + length + 0.3, 0.5, 3)).inkedRows, 0);

    // Under the seven boxes from the first to the last, not past them.
    const StripInk under = inkIn(page, QRectF(30.2, 40 + 0.8 * kEmMm, 34.6, 0.4 * kEmMm));
    EXPECT_GE(under.longestRow, under.width - 1);
    EXPECT_EQ(inkIn(page, QRectF(65.3, 40, 3, kEmMm)).inkedRows, 0);

    // Through the six filled boxes (the 3rd to the 8th), the two empty ones left clean.
    const StripInk through = inkIn(page, QRectF(40.2, 60 + 0.3 * kEmMm, 29.6, 0.5 * kEmMm));
    EXPECT_GE(through.longestRow, through.width - 1);
    EXPECT_EQ(inkIn(page, QRectF(29, 59, 10.8, kEmMm + 2)).inkedRows, 0);
}

INSTANTIATE_TEST_SUITE_P(PrintJob, RuledWriting, ::testing::Values(&throughGoPrint5, &throughExport),
                         [](const auto& info) { return info.index == 0 ? "GoPrint5" : "PageExport"; });
