// Swapping a stand-in picture of a PDF for a grey image of its own: found among other pictures, the cross-references still pointing at their objects.
#include "print/job/PdfImageSwap.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tw::print;

namespace {

// Every in-use entry of the PDF's cross-reference table points at "N 0 obj" of its own number.
bool crossReferencesHold(const QByteArray& pdf)
{
    // The keyword and its newline take 10 bytes, so the decimal offset of the table starts right
    // after them; the 20 bytes read are cut at the first line end.
    const qsizetype startxref = pdf.lastIndexOf("startxref\n");
    const qsizetype xref = pdf.mid(startxref + 10, 20).trimmed().split('\n').first().trimmed().toLongLong();
    if (pdf.mid(xref, 5) != "xref\n")
        return false;
    const qsizetype countEnd = pdf.indexOf('\n', xref + 5);
    const int count = pdf.mid(xref + 5, countEnd - xref - 5).split(' ').at(1).toInt();
    for (int i = 1; i < count; ++i) {
        // Entries are exactly 20 bytes: a 10-digit offset, a space, a 5-digit generation, a space,
        // then 'n' or 'f' at index 17. Entry i therefore starts i * 20 bytes after the count line.
        // Counting starts at 1 because entry 0 heads the list of free objects.
        const QByteArray entry = pdf.mid(countEnd + 1 + qsizetype(i) * 20, 20);
        if (entry.at(17) != 'n')
            continue;
        if (!pdf.mid(entry.left(10).toLongLong()).startsWith(QByteArray::number(i) + " 0 obj\n"))
            return false;
    }
    return true;
}

QByteArray writePdf(const std::function<void(QPainter&)>& paint)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1440);
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::LosslessImageRendering);
    paint(painter);
    // Ending the painter completes the document, cross-reference table included; bytes returned
    // earlier would lack it.
    painter.end();
    return bytes;
}

} // namespace

TEST(PdfImageSwap, StandInsBecomeGreyImagesOfTheirOwnSizeAndEveryObjectIsStillFound)
{
    QImage first(120, 80, QImage::Format_Grayscale8);
    first.fill(90);
    QImage second(33, 44, QImage::Format_Grayscale8);
    second.fill(200);
    const GreyPdfImage a = greyPdfImage(first, 0);
    const GreyPdfImage b = greyPdfImage(second, 1);
    QImage colour(2, 1, QImage::Format_RGB32); // a picture of the stand-ins' size, not one of them
    colour.fill(qRgb(10, 20, 30));
    const QByteArray pdf = writePdf([&](QPainter& p) {
        p.drawImage(QRectF(100, 100, 2000, 1000), a.standIn);
        p.drawImage(QRectF(100, 3000, 2000, 1000), colour);
        p.drawImage(QRectF(100, 6000, 2000, 1000), b.standIn);
        p.drawText(QPointF(200, 9000), QStringLiteral("text after the pictures"));
    });
    ASSERT_TRUE(crossReferencesHold(pdf));

    const QByteArray swapped = swapGreyImages(pdf, {a, b});
    ASSERT_FALSE(swapped.isEmpty());
    EXPECT_TRUE(crossReferencesHold(swapped));
    EXPECT_EQ(swapped.count("/ColorSpace /DeviceGray\n/Filter /DCTDecode"), 2);
    EXPECT_TRUE(swapped.contains("/Width 120\n/Height 80\n"));
    EXPECT_TRUE(swapped.contains("/Width 33\n/Height 44\n"));
    EXPECT_EQ(swapped.count("/ColorSpace /DeviceRGB"), 1); // the colour picture stays
}

TEST(PdfImageSwap, AStandInThatIsNotThereGivesNothing)
{
    QImage grey(10, 10, QImage::Format_Grayscale8);
    grey.fill(0);
    const QByteArray pdf = writePdf([](QPainter& p) { p.drawText(QPointF(200, 200), QStringLiteral("x")); });
    EXPECT_TRUE(swapGreyImages(pdf, {greyPdfImage(grey, 0)}).isEmpty());
    EXPECT_TRUE(swapGreyImages(QByteArray("not a pdf"), {greyPdfImage(grey, 0)}).isEmpty());
    EXPECT_TRUE(isGreyPicture(grey));
    EXPECT_FALSE(isGreyPicture(QImage(4, 4, QImage::Format_RGB32)));
}
