#include "inserts/SealLoading.h"

#include "formimage/PixelAdjustment.h"
#include "inserts/PictureSize.h"
#include "platform/image/FileBytes.h"
#include "platform/image/ImageFile.h"
#include "platform/image/ImageHeaders.h"
#include "platform/image/PictureResolution.h"
#include "platform/image/PictureTransparency.h"
#include "platform/image/RegularFile.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <optional>

namespace tw::inserts {

namespace {

using platform::roundHalfEven;

constexpr double kTwipsPerInch = 1440.0;

enum class SealRule { Png, Gif, Pdf, General };

// Only the last three characters count, so "jpeg", "bmp" and unknown endings alike fall under
// General.
SealRule ruleFor(const QString& path)
{
    const QString ending = path.right(3);
    if (ending.compare(QLatin1String("png"), Qt::CaseInsensitive) == 0)
        return SealRule::Png;
    if (ending.compare(QLatin1String("gif"), Qt::CaseInsensitive) == 0)
        return SealRule::Gif;
    if (ending.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return SealRule::Pdf;
    return SealRule::General;
}

// The seal's box: its size in screen pixels (which the decode limit judges), in twips (where it
// goes on the page), and its width in twips as the width limits judge it.
struct SealBox {
    QSize pixels;
    QSize twips;
    // Held apart from the pixels because the limit is compared in twips, before rounding to pixels
    // for PNG and with an added pixel for General.
    double widthTwips = 0;
};

QSize atLeastOnePixel(qint32 width, qint32 height) { return {std::max(width, 1), std::max(height, 1)}; }

// A box of whole screen pixels, as a picture without a resolution takes.
SealBox screenPixelBox(QSize pixels, const SealLoadContext& c)
{
    return {pixels, QSize(pixels.width() * c.twipsPerPixelX, pixels.height() * c.twipsPerPixelY),
            double(pixels.width()) * c.twipsPerPixelX};
}

// PNG: the resolution gives the width in twips and the height keeps the picture's proportions.
SealBox pngBox(const image::HeaderInfo& header, int dpi, const SealLoadContext& c)
{
    if (dpi < 1)
        return screenPixelBox(QSize(int(header.width), int(header.height)), c);
    const double width = double(header.width) * kTwipsPerInch / dpi;
    const double height = width * double(header.height) / double(header.width);
    return {atLeastOnePixel(roundHalfEven(width / c.twipsPerPixelX), roundHalfEven(height / c.twipsPerPixelY)),
            atLeastOnePixel(roundHalfEven(width), roundHalfEven(height)), width};
}

// JPEG, BMP: W and H screen pixels from the resolution; the limit is judged on W + 1 pixels.
SealBox generalBox(const image::HeaderInfo& header, int dpi, const SealLoadContext& c)
{
    if (dpi <= 0)
        return screenPixelBox(QSize(int(header.width), int(header.height)), c);
    const qint32 w = roundHalfEven(double(header.width) * kTwipsPerInch / (double(c.twipsPerPixelX) * dpi));
    const qint32 h = roundHalfEven(double(header.height) * kTwipsPerInch / (double(c.twipsPerPixelY) * dpi));
    const QSize twips = atLeastOnePixel(roundHalfEven(double(header.width) * kTwipsPerInch / dpi),
                                        roundHalfEven(double(header.height) * kTwipsPerInch / dpi));
    return {atLeastOnePixel(w, h), twips, (double(w) + 1.0) * c.twipsPerPixelX};
}

// The picture over white, opaque, with its own pixels up to 600 dpi of the box.
QImage keptInBox(const QImage& picture, QSize boxTwips)
{
    QImage flat = image::laidOverWhite(picture);
    if (flat.isNull())
        return {};
    return image::capToBox(flat, boxTwips, true).convertToFormat(QImage::Format_RGB32);
}

void fill(SealLoadResult& result, const QImage& picture, QSize boxTwips)
{
    result.picStamp = keptInBox(picture, boxTwips);
    result.boxTwips = boxTwips;
    result.status = result.picStamp.isNull() ? SealLoadStatus::Unloadable : SealLoadStatus::Loaded;
}

// Returns a default-constructed result, so the initial status in SealLoadResult decides what the
// caller sees on these exits.
SealLoadResult unloadable() { return {}; }

// Size and resolution go along with the refusal so that the caller can still tell them; no picture
// is set.
SealLoadResult tooBig(QSize fileSize, int dpi)
{
    SealLoadResult result;
    result.status = SealLoadStatus::TooBig;
    result.fileSize = fileSize;
    result.dpi = dpi;
    return result;
}

SealLoadResult loadPdfSeal(const QString& path, const SealLoadContext& c)
{
    SealLoadResult result;
    pdf::PdfRunOptions options;
    options.tempFolder = c.tempFolder;
    options.timeLimitMs = c.pdfTimeLimitMs;
    result.pdf = pdf::RunPdfPageConverter(path, QStringLiteral("1"), options);
    if (!result.pdf.written()) {
        result.status = SealLoadStatus::PdfFailed;
        return result;
    }
    const QImage& page = result.pdf.image;
    result.fileSize = page.size();
    result.dpi = result.pdf.dpi.completed().x;
    const PictureSizePx size =
        filePictureSize(page.width(), page.height(), result.dpi, c.twipsPerPixelX, c.twipsPerPixelY);
    if (image::exceedsDecodeLimit(size.width, size.height))
        return unloadable();
    fill(result, page, QSize(size.width * c.twipsPerPixelX, size.height * c.twipsPerPixelY));
    return result;
}

} // namespace

// The picture is laid over white first, so transparent parts enter the adjustment as white.
QImage sealContrastStep(const QImage& picture)
{
    formimage::PixelArray pixels = formimage::ReadPixels(image::laidOverWhite(picture));
    formimage::AdjustPixels(pixels, SealContrast, SealBrightness);
    return formimage::WritePixels(pixels);
}

SealLoadResult LoadSeal(const QString& path, const SealLoadContext& context)
{
    if (context.twipsPerPixelX <= 0 || context.twipsPerPixelY <= 0)
        return unloadable();
    if (image::regularFileCheck(path) == image::FileOpenFailure::NotRegular) {
        SealLoadResult result;
        result.status = SealLoadStatus::NotAFile;
        return result;
    }
    const SealRule rule = ruleFor(path);
    if (rule == SealRule::Pdf)
        return loadPdfSeal(path, context);

    // Sizes and limits come from the header: a picture that is too big is never decoded.
    const std::optional<QByteArray> bytes = image::readImageFileBytes(path);
    if (!bytes)
        return unloadable();
    const std::optional<image::HeaderInfo> header = image::readHeaderInfo(*bytes);
    if (!header || header->width <= 0 || header->height <= 0
        || image::exceedsDecodeLimit(header->width, header->height))
        return unloadable();
    const QSize fileSize(int(header->width), int(header->height));
    const int dpi = header->dpi.completed().x;

    SealBox box;
    double limit = SealWidthLimitPictureTwips;
    switch (rule) {
    case SealRule::Png: box = pngBox(*header, dpi, context); break;
    case SealRule::Gif: box = screenPixelBox(fileSize, context); break;
    default:
        box = generalBox(*header, dpi, context);
        limit = SealWidthLimitGeneralTwips;
        break;
    }
    if (box.widthTwips > limit)
        return tooBig(fileSize, dpi);
    // A narrow, very tall picture of a low resolution can grow beyond what may be decoded.
    if (image::exceedsDecodeLimit(box.pixels.width(), box.pixels.height()))
        return unloadable();

    std::optional<image::LoadedImage> loaded = image::loadImageFromData(*bytes);
    if (!loaded)
        return unloadable();
    SealLoadResult result;
    result.fileSize = fileSize;
    result.dpi = dpi;
    QImage picture = std::move(loaded->image);
    if (rule == SealRule::General && dpi > 0)
        picture = sealContrastStep(picture);
    fill(result, picture, box.twips);
    return result;
}

} // namespace tw::inserts
