#include "print/job/PdfImageSwap.h"

#include "platform/image/ImageSave.h"

#include <QtEndian>

#include <algorithm>
#include <optional>

namespace tw::print {

namespace {

constexpr char kImageDictionary[] = "/Subtype /Image\n";

// The bytes of a stand-in as the PDF writer stores them: red, green, blue of its two pixels.
QByteArray standInSamples(const QImage& standIn)
{
    QByteArray samples;
    for (int x = 0; x < 2; ++x) {
        const QRgb p = standIn.pixel(x, 0);
        samples.append(char(qRed(p)));
        samples.append(char(qGreen(p)));
        samples.append(char(qBlue(p)));
    }
    return samples;
}

struct ObjectSpan {
    qsizetype start = 0; // "N 0 obj"
    qsizetype end = 0;   // just after "endobj\n"
    int number = 0;
};

// The object holding the stand-in's samples, compressed by zlib (Flate) as the writer stores them.
std::optional<ObjectSpan> findStandIn(const QByteArray& pdf, const QByteArray& samples)
{
    for (qsizetype at = pdf.indexOf(kImageDictionary); at >= 0; at = pdf.indexOf(kImageDictionary, at + 1)) {
        const qsizetype objStart = pdf.lastIndexOf(" 0 obj\n", at);
        const qsizetype dictEnd = pdf.indexOf(">>\nstream\n", at);
        if (objStart < 0 || dictEnd < 0)
            return std::nullopt;
        const QByteArray dictionary = pdf.mid(at, dictEnd - at);
        // The line break after the number keeps "/Width 2" from matching a width of 20 or 200.
        // These tests spare the decompression of other pictures.
        if (!dictionary.contains("/Width 2\n") || !dictionary.contains("/Height 1\n")
            || !dictionary.contains("/ColorSpace /DeviceRGB") || !dictionary.contains("/FlateDecode"))
            continue;
        const qsizetype dataStart = dictEnd + qstrlen(">>\nstream\n");
        const qsizetype dataEnd = pdf.indexOf("\nendstream\nendobj\n", dataStart);
        if (dataEnd < 0)
            return std::nullopt;
        // qUncompress wants the uncompressed length as four big-endian bytes before the zlib data,
        // which a PDF stream lacks. For the six sample bytes they are 0, 0, 0, 6.
        QByteArray framed(4, '\0');
        qToBigEndian<quint32>(quint32(samples.size()), framed.data());
        framed.append(pdf.mid(dataStart, dataEnd - dataStart));
        if (qUncompress(framed) != samples)
            continue;
        // objStart is the blank after the object number, so the number runs from the line's start
        // up to it.
        qsizetype lineStart = pdf.lastIndexOf('\n', objStart);
        lineStart = lineStart < 0 ? 0 : lineStart + 1;
        bool ok = false;
        const int number = pdf.mid(lineStart, objStart - lineStart).toInt(&ok);
        if (!ok)
            return std::nullopt;
        return ObjectSpan{lineStart, dataEnd + qsizetype(qstrlen("\nendstream\nendobj\n")), number};
    }
    return std::nullopt;
}

QByteArray greyJpegObject(int number, const QImage& grey, int quality)
{
    const QByteArray jpeg = image::encodeJpeg(grey.convertToFormat(QImage::Format_Grayscale8), quality);
    if (jpeg.isEmpty())
        return {};
    QByteArray object = QByteArray::number(number) + " 0 obj\n<<\n/Type /XObject\n/Subtype /Image\n/Width "
                        + QByteArray::number(grey.width()) + "\n/Height " + QByteArray::number(grey.height())
                        + "\n/BitsPerComponent 8\n/ColorSpace /DeviceGray\n/Filter /DCTDecode\n/Length "
                        + QByteArray::number(jpeg.size()) + "\n>>\nstream\n";
    object += jpeg;
    object += "\nendstream\nendobj\n";
    return object;
}

// After an object at `from` has grown by `delta` bytes: moves every cross-reference offset after
// it, and the xref table's own place, by `delta`.
bool shiftCrossReferences(QByteArray& pdf, qsizetype from, qsizetype delta)
{
    const qsizetype startxref = pdf.lastIndexOf("\nstartxref\n");
    if (startxref < 0)
        return false;
    const qsizetype numberStart = startxref + qstrlen("\nstartxref\n");
    const qsizetype numberEnd = pdf.indexOf('\n', numberStart);
    bool ok = false;
    const qsizetype oldXref = pdf.mid(numberStart, numberEnd - numberStart).trimmed().toLongLong(&ok);
    // If the object grew from 300 to 5000 bytes, delta is 4700 and a table once at 9000 is now at
    // 13700. Delta is negative when the object shrank.
    const qsizetype xref = oldXref + delta; // where the table lies now
    if (!ok || oldXref <= from || pdf.mid(xref, 5) != "xref\n")
        return false;
    // "xref\n0 N\n" then N entries of 20 bytes: ten digits, a blank, five digits, " n \n" or " f \n".
    const qsizetype countLine = xref + 5;
    const qsizetype countEnd = pdf.indexOf('\n', countLine);
    const QList<QByteArray> header = pdf.mid(countLine, countEnd - countLine).split(' ');
    if (header.size() != 2)
        return false;
    const int count = header[1].toInt(&ok);
    if (!ok)
        return false;
    for (int i = 0; i < count; ++i) {
        // The entry's kind is at byte 17, after ten digits, a blank, five digits and a blank; free
        // entries keep their values.
        const qsizetype entry = countEnd + 1 + qsizetype(i) * 20;
        if (entry + 20 > pdf.size() || pdf.at(entry + 17) != 'n')
            continue;
        // The swapped object itself starts at `from` and stays there. Padding to ten digits keeps
        // the entries at 20 bytes, so the table does not move while it is patched.
        const qint64 offset = pdf.mid(entry, 10).toLongLong(&ok);
        if (ok && offset > from)
            pdf.replace(entry, 10, QByteArray::number(offset + delta).rightJustified(10, '0'));
    }
    // Done last, as the number's length may change. The added blank is trimmed off when the next
    // swap reads it.
    pdf.replace(numberStart, numberEnd - numberStart, QByteArray::number(xref) + ' ');
    return true;
}

} // namespace

bool isGreyPicture(const QImage& image)
{
    return !image.isNull() && image.depth() == 8 && image.isGrayscale();
}

GreyPdfImage greyPdfImage(const QImage& grey, int number)
{
    QImage standIn(2, 1, QImage::Format_RGB32);
    standIn.setPixel(0, 0, qRgb('T', 'W', 'P'));
    standIn.setPixel(1, 0, qRgb(number & 0xFF, (number >> 8) & 0xFF, 'G'));
    return {standIn, grey};
}

QByteArray swapGreyImages(const QByteArray& pdf, const QList<GreyPdfImage>& images, int quality)
{
    QByteArray out = pdf;
    for (const GreyPdfImage& image : images) {
        const std::optional<ObjectSpan> span = findStandIn(out, standInSamples(image.standIn));
        if (!span)
            return {};
        const QByteArray object = greyJpegObject(span->number, image.grey, quality);
        if (object.isEmpty())
            return {};
        // The object must be replaced before the shift, which looks for the table at its new
        // place.
        out.replace(span->start, span->end - span->start, object);
        if (!shiftCrossReferences(out, span->start, object.size() - (span->end - span->start)))
            return {};
    }
    return out;
}

} // namespace tw::print
