#include "print/job/PageThumbnail.h"

#include "platform/Rounding.h"
#include "print/job/PageComposition.h"
#include "print/job/PrintJob.h"

#include <QPainter>
#include <QSaveFile>

#include <algorithm>

namespace tw::print {

namespace {

ExportResult failure(const QString& message)
{
    return {false, message};
}

// The figures at the screen's pixel size, already several times the thumbnail's size: a white
// page of screen pixels with every figure row drawn on it.
QImage figuresAtScreenSize(const PrintJobInput& in)
{
    const QSize page = in.geometry.pageTwips();
    const int tppX = std::max(1, in.twipsPerPixelX);
    const int tppY = std::max(1, in.twipsPerPixelY);
    QImage figures(platform::roundHalfAway(double(page.width()) / tppX),
                   platform::roundHalfAway(double(page.height()) / tppY), QImage::Format_RGB32);
    if (figures.isNull())
        return {};
    figures.fill(Qt::white);
    QPainter painter(&figures);
    painter.scale(1.0 / tppX, 1.0 / tppY);
    paintSheetBeneathTexts(painter, in, {});
    return figures;
}

} // namespace

QSize thumbnailSize(const PrintJobInput& in, int size)
{
    const QSize page = in.geometry.pageTwips();
    if (page.isEmpty())
        return {};
    const double factor = double(size) / std::max(page.width(), page.height());
    return {std::max(1, platform::roundHalfEven(page.width() * factor)),
            std::max(1, platform::roundHalfEven(page.height() * factor))};
}

QImage renderPageThumbnail(const PrintJobInput& page, int size)
{
    if (size < kMinThumbnailSize || size > kMaxThumbnailSize)
        return {};
    PrintJobInput in = page;
    in.formImagePresent = false;
    in.IncludeFormImage = false;
    const QSize pixels = thumbnailSize(in, size);
    if (pixels.isEmpty())
        return {};
    const QImage screen = figuresAtScreenSize(in);
    if (screen.isNull())
        return {};
    // Averaged down: a line one pixel wide at screen size stays a grey line, not gaps.
    QImage out = screen.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (out.isNull())
        return {};
    const QSize twips = in.geometry.pageTwips();
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.scale(double(pixels.width()) / twips.width(), double(pixels.height()) / twips.height());
    drawPageTexts(painter, in, QPoint(0, 0));
    painter.end();
    return out;
}

ExportResult writePageThumbnail(const PrintJobInput& in, const QString& path, int size)
{
    if (size < kMinThumbnailSize || size > kMaxThumbnailSize)
        return failure(QStringLiteral("The thumbnail size must be %1 to %2 pixels.")
                           .arg(kMinThumbnailSize)
                           .arg(kMaxThumbnailSize));
    const QImage thumbnail = renderPageThumbnail(in, size);
    if (thumbnail.isNull())
        return failure(QStringLiteral("The thumbnail could not be made (not enough memory)."));
    // Stored without compression, the quickest to write while a file manager waits: it keeps a
    // copy of its own, compressed, in its thumbnail cache.
    constexpr int kPngQuality = 100;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !thumbnail.save(&file, "PNG", kPngQuality) || !file.commit())
        return failure(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return {true, {}};
}

} // namespace tw::print
