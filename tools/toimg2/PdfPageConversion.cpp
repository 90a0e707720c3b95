/*
 * Turns a request for one page of a PDF into two files in a folder, the page count and the page
 * image, and reports the outcome as a status. convertPdfPage goes through its checks in a fixed
 * order and returns at the first that fails, so the status names the earliest problem. The count
 * goes out before the page itself is looked at, the image last. Both reach their final names by a
 * rename from a part file.
 */
#include "PdfPageConversion.h"

#include "PngPageWriter.h"
#include "platform/image/ImageFile.h"
#include "platform/pdf/PdfConverterArgument.h"

#include <QFile>
#include <QVariant>

#include <poppler-qt6.h>

#include <cmath>
#include <memory>

namespace tw::toimg2 {

namespace {

using pdf::PdfConverterStatus;

constexpr double kPointsPerInch = 72.0;

// An upper bound of the pixels poppler gives a length at a resolution, whatever its rounding.
qint64 pixelsAt(double points, int dpi)
{
    // At 300 dpi a side of 595 points gives 2479.2, rounded up to 2480, plus 1 = 2481.
    return qint64(std::ceil(points * dpi / kPointsPerInch)) + 1;
}

void ignorePopplerMessage(const QString&, const QVariant&) {}

QString inFolder(const QString& folder, const char* name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + QLatin1String(name)
                                             : folder + QLatin1Char('/') + QLatin1String(name);
}

// Writes under the part name and renames it into place, so the final name never holds half a file.
bool moveIntoPlace(const QString& part, const QString& target)
{
    // QFile::rename does not replace an existing file, so an old target has to go first.
    QFile::remove(target);
    if (QFile::rename(part, target))
        return true;
    QFile::remove(part);
    return false;
}

bool writePageCount(const QString& folder, int pageCount)
{
    const QString part = inFolder(folder, pdf::kPdfPageCountPartName);
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray text = QByteArray::number(pageCount) + '\n';
    // QFile buffers its data, so a full disk may show only at the flush; both steps must succeed
    // before the rename.
    const bool written = file.write(text) == text.size() && file.flush();
    file.close();
    if (!written) {
        QFile::remove(part);
        return false;
    }
    return moveIntoPlace(part, inFolder(folder, pdf::kPdfPageCountName));
}

bool writePageImage(const QString& folder, const QImage& page, int dpi)
{
    const QString part = inFolder(folder, pdf::kPdfPageImagePartName);
    if (!writePagePng(part, page, dpi))
        return false;
    return moveIntoPlace(part, inFolder(folder, pdf::kPdfPageImageName));
}

} // namespace

int chooseResolution(QSizeF pagePoints)
{
    const double width = pagePoints.width();
    const double height = pagePoints.height();
    // The negated test also catches NaN, for which each comparison is false.
    if (!(width > 0 && height > 0) || !std::isfinite(width) || !std::isfinite(height))
        return 0;
    for (int dpi = pdf::kPdfFullResolution; dpi >= pdf::kPdfLowestResolution; --dpi) {
        // Pixel counts grow with the resolution, so counting down, the first that fits is the
        // highest.
        if (!image::exceedsDecodeLimit(pixelsAt(width, dpi), pixelsAt(height, dpi)))
            return dpi;
    }
    return 0;
}

PdfConverterStatus convertPdfPage(const QString& argument, const QString& folder)
{
    Poppler::setDebugErrorFunction(ignorePopplerMessage, QVariant());
    const std::optional<pdf::PdfPageRequest> request = pdf::parsePdfConverterArgument(argument);
    if (!request)
        return PdfConverterStatus::NotWritten;

    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(request->path);
    if (!document)
        return PdfConverterStatus::Damaged;
    if (document->isLocked())
        return PdfConverterStatus::Password;
    const int pageCount = document->numPages();
    if (pageCount <= 0)
        return PdfConverterStatus::Damaged;
    if (!writePageCount(folder, pageCount))
        return PdfConverterStatus::NotWritten;
    // A request past the end still leaves the count file behind. Pages are numbered from 1 here
    // and from 0 in poppler: page 12 is index 11.
    if (request->page < 1 || request->page > quint32(pageCount))
        return PdfConverterStatus::NoSuchPage;

    const std::unique_ptr<Poppler::Page> page(document->page(int(request->page) - 1));
    if (!page)
        return PdfConverterStatus::Damaged;
    const int dpi = chooseResolution(page->pageSizeF());
    if (dpi == 0)
        return PdfConverterStatus::TooLarge;

    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    const QImage image = page->renderToImage(dpi, dpi);
    if (image.isNull())
        return PdfConverterStatus::Damaged;
    // The resolution was chosen from an estimate; this tests the bitmap actually drawn, before the
    // image file is written.
    if (image::exceedsDecodeLimit(image.width(), image.height()))
        return PdfConverterStatus::TooLarge;
    if (!writePageImage(folder, image, dpi))
        return PdfConverterStatus::NotWritten;
    return PdfConverterStatus::Written;
}

} // namespace tw::toimg2
