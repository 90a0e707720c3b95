/*
 * Builds a page of boxed and vertical texts and measures a printed PDF of it. The texts are placed
 * with the same millimetre constants that the checks read from, so a place changed in one spot
 * moves both sides. The checks turn the page into a grey image and look for ink: clusters across a
 * strip for the boxed rows, one cell at a time for the vertical column. Findings are reported as
 * test failures, while the return value only tells whether the tools were there.
 */
#include "WritingChecks.h"

#include "PrintJobTestSupport.h"

#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tw::print::testsupport {

namespace {

constexpr int kDpi = 600;
// The 50 in the writing settings below is this width in tenths of a millimetre; the two must
// change together.
constexpr double kPitchMm = 5.0;
constexpr double kBoxesLeftMm = 30.0;
constexpr double kDigitsTopMm = 40.0, kAmountTopMm = 60.0;
constexpr double kColumnLeftMm = 150.0, kColumnTopMm = 100.0;
constexpr double kEmMm = 12.0 * 20.0 / 56.7; // 12 points

// The places used here come out whole, 30 mm as 1701 twips for example, so rounding adds no error
// to the measured positions.
int twips(double mm)
{
    return qRound(mm * 56.7);
}

} // namespace

// Projects the strip onto its x axis: a column counts as inked when any of its pixels is darker
// than 128, and each unbroken run of such columns is one cluster. Touching characters therefore
// merge and a character with a gap splits in two. A strip off the page gives an empty list.
QList<double> inkMiddlesAcross(const QImage& page, int dpi, const QRectF& stripMm)
{
    const QRect strip = pixelsCovering(stripMm, dpi).intersected(page.rect());
    QList<double> middles;
    int start = -1;
    // Goes one column past the strip, where no pixel is read, so that a run reaching the right
    // border is closed too.
    for (int x = strip.left(); x <= strip.right() + 1; ++x) {
        bool ink = false;
        for (int y = strip.top(); x <= strip.right() && y <= strip.bottom() && !ink; ++y)
            ink = qGray(page.pixel(x, y)) < 128;
        if (ink && start < 0)
            start = x;
        if (!ink && start >= 0) {
            middles.append(pixelsToMm((start + x) / 2.0, dpi)); // pixels start … x − 1, centre at (start + x) / 2
            start = -1;
        }
    }
    return middles;
}

namespace {

void expectDigitsInBoxes(const QImage& page, double topMm, int firstBox, int count, const char* what)
{
    // The strip starts 3 mm before the first box and ends well past the last, so stray ink on
    // either side adds a cluster and fails the count.
    const QList<double> middles = inkMiddlesAcross(page, kDpi, QRectF(kBoxesLeftMm - 3, topMm, 60, kEmMm));
    ASSERT_EQ(middles.size(), count) << what;
    // For 12,800 the first box is 2, so its last character is expected at 30 + 7.5 × 5 = 67.5 mm,
    // the middle of the 8th box.
    for (int j = 0; j < count; ++j)
        EXPECT_NEAR(middles[j], kBoxesLeftMm + (firstBox + j + 0.5) * kPitchMm, 0.1) << what << " character " << j;
}

} // namespace

overlay::TextItem postcodeField()
{
    overlay::TextItem field = textItem(QStringLiteral("{{郵便番号}}"), twips(kBoxesLeftMm), twips(kDigitsTopMm));
    field.writing = {false, 50, 7};
    return field;
}

// Takes the resolution from the caller. It checks the number and places of the characters, not
// which digits they are.
void expectPostcodeInBoxes(const QImage& page, int dpi)
{
    const QList<double> middles = inkMiddlesAcross(page, dpi, QRectF(kBoxesLeftMm - 3, kDigitsTopMm, 60, kEmMm));
    ASSERT_EQ(middles.size(), 7);
    for (int j = 0; j < 7; ++j)
        EXPECT_NEAR(middles[j], kBoxesLeftMm + (j + 0.5) * kPitchMm, 0.1) << "digit " << j;
}

void addWritingPage(PrintJobInput& in)
{
    overlay::TextItem digits = textItem(QStringLiteral("1234567"), twips(kBoxesLeftMm), twips(kDigitsTopMm));
    digits.writing = {false, 50, 7};
    overlay::TextItem amount = textItem(QStringLiteral("12,800"), twips(kBoxesLeftMm), twips(kAmountTopMm));
    amount.writing = {false, 50, 8};
    overlay::TextItem address = textItem(kVerticalAddress, twips(kColumnLeftMm), twips(kColumnTopMm));
    address.writing.vertical = true;
    in.overlay.addText(digits);
    in.overlay.addText(amount);
    in.overlay.addText(address);
}

bool checkWritingPagePdf(const QString& pdfPath, const QString& workDir, bool remadeFromPostScript)
{
    for (const char* tool : {"pdftoppm", "pdftotext"}) {
        if (findTool(QLatin1String(tool)).isEmpty())
            return false;
    }
    const QImage page = rasterisePdfGrey(pdfPath, kDpi, workDir);
    EXPECT_FALSE(page.isNull());
    // The failure is already recorded; returning false would make the caller skip.
    if (page.isNull())
        return true;

    expectDigitsInBoxes(page, kDigitsTopMm, 0, 7, "1234567");
    // 12,800: six characters, the comma one of them, the last in the 8th box.
    expectDigitsInBoxes(page, kAmountTopMm, 2, 6, "12,800");

    // The address: one column, em cell by em cell downwards.
    const QRectF column = inkRectMm(page, kDpi, QRectF(kColumnLeftMm - 2, kColumnTopMm - 2, 10, 75));
    // A second column would make the ink wider than one em.
    EXPECT_LT(column.width(), kEmMm + 0.2);
    // From the first cell's ink to the last's: the closing bracket's vertical form sits high in its cell.
    EXPECT_GT(column.height(), (kVerticalAddress.size() - 1) * kEmMm);
    // With 14 characters of 4.23 mm the height must lie between 55.0 and 59.3 mm.
    EXPECT_LT(column.height(), kVerticalAddress.size() * kEmMm);
    const auto cell = [&](int j) {
        return inkRectMm(page, kDpi, QRectF(kColumnLeftMm, kColumnTopMm + j * kEmMm, kEmMm, kEmMm));
    };
    const QRectF longVowel = cell(kVerticalAddress.indexOf(u'ー'));
    // The horizontal form would be wider than high. An empty cell fails as well, since 0 is not
    // greater than 0.
    EXPECT_GT(longVowel.height(), 2 * longVowel.width()) << "ー is not in its vertical form";
    for (QChar bracket : {u'（', u'）'}) {
        const QRectF b = cell(kVerticalAddress.indexOf(bracket));
        EXPECT_GT(b.width(), 2 * b.height()) << QString(bracket).toStdString() << " is not in its vertical form";
    }
    const QRectF one = cell(kVerticalAddress.indexOf(u'一'));
    // Unlike ー, this character stays a level stroke in vertical text, so turning the whole column
    // on its side would fail here.
    EXPECT_GT(one.width(), 3 * one.height()) << "一 stands upright";

    if (!remadeFromPostScript) {
        QString text = pdfText(pdfPath);
        // Line breaks and gaps that pdftotext puts between cells would otherwise split the texts.
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        EXPECT_TRUE(text.contains(kVerticalAddress)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("1234567")) || text.contains(QStringLiteral("12,800")))
            << text.toStdString();
    }
    return true;
}

} // namespace tw::print::testsupport
