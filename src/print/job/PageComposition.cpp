#include "print/job/PageComposition.h"

#include "platform/Rounding.h"
#include "print/job/PageBitmapMemory.h"
#include "platform/image/ImageFile.h"
#include "platform/image/ImageSurface.h"
#include "platform/image/ImageTransform.h"
#include "render/FigureRenderer.h"

#include <QPainter>

#include <algorithm>
#include <optional>

namespace tw::print {

namespace {

using platform::roundHalfAway;
using platform::roundHalfEven;

bool fitsLimit(QSize size, const ComposeLimits& limits)
{
    return !size.isEmpty() && qint64(size.width()) * size.height() * 4 <= limits.maxImageBytes;
}

// A white page bitmap, or a null image when it may not or cannot be made.
QImage whiteBitmap(QSize size, const ComposeLimits& limits)
{
    if (!fitsLimit(size, limits))
        return {};
    return allocatePageBitmap(size);
}

// Stretches the form image onto the bitmap; false when the turned copy cannot be made.
bool placeFormImage(QImage& bitmap, const QImage& form, const FormPlacement& placement,
                    const ComposeLimits& limits)
{
    QImage source = form;
    if (placement.quarterTurn != 0) {
        if (!fitsLimit(form.size().transposed(), limits))
            return false;
        source = image::quarterTurn(form, placement.quarterTurn);
        if (source.isNull())
            return false;
    }
    QPainter painter(&bitmap);
    if (!painter.isActive())
        return false;
    // A target wholly off the bitmap is not a failure: the image is shifted out of the page.
    image::stretchImage(painter, placement.target, source, source.rect(), true);
    return true;
}

void drawFigures(QImage& bitmap, const PrintJobInput& in, double scale)
{
    const overlay::FigureTable& figures = in.overlay.figures();
    if (figures.count() <= 0)
        return;
    QPainter painter(&bitmap);
    const render::TargetScale target{std::max(1, in.twipsPerPixelX), std::max(1, in.twipsPerPixelY)};
    const render::FigureSources sources{&in.overlay.pictures(), &in.overlay.alphas()};
    for (int i = 0; i < figures.count(); ++i)
        render::RenderFigureRow(painter, render::DrawTarget::Print, scaledFigureRow(figures.row(i), scale),
                                target, sources);
}

std::optional<QImage> readFormImage(const PrintJobInput& in)
{
    if (!in.printsFormImage())
        return std::nullopt;
    auto loaded = image::loadImage(in.formImagePath);
    if (!loaded || loaded->image.isNull())
        return std::nullopt;
    return loaded->image;
}

} // namespace

QSize pageBitmapSize(const PrintJobInput& in, double scale)
{
    const QSize page = in.geometry.pageTwips();
    const double wp = double(page.width()) / std::max(1, in.twipsPerPixelX);
    const double hp = double(page.height()) / std::max(1, in.twipsPerPixelY);
    return {roundHalfAway(scale * wp), roundHalfAway(scale * hp)};
}

FormPlacement placeFormImageForPrint(const PrintJobInput& in, double scale)
{
    const double p = std::max(1, in.twipsPerPixelX);
    const double q = std::max(1, in.twipsPerPixelY);
    const double m = in.magnification / 100.0;
    const QSize page = in.geometry.pageTwips();

    FormPlacement out;
    const int shiftY = roundHalfAway(in.shiftYmm * kTwipsPerMm * scale / q);
    out.target = QRect(roundHalfAway(in.shiftXmm * kTwipsPerMm * scale / p), shiftY,
                       roundHalfAway(scale * page.width() / p * m), roundHalfAway(scale * page.height() / q * m));
    if (!in.landscape() && in.formImageWide)
        out.quarterTurn = 90;
    else if (in.landscape() && !in.formImageWide)
        out.quarterTurn = -90;

    if (in.landscape() && !in.formImageWide && in.paperCode() != kA4PaperCode) {
        // The image's bottom sits on the paper's bottom edge, as on the screen.
        out.bottomAligned = true;
        out.target.moveTop(roundHalfEven(double(in.geometry.paperHeight) / q * scale + shiftY
                                         - scale * kPageShortTwips / q * m));
    }
    return out;
}

overlay::FigureRow scaledFigureRow(const overlay::FigureRow& row, double scale)
{
    overlay::FigureRow scaled = row;
    for (int column = 1; column <= 5; ++column)
        scaled[column] = roundHalfEven(double(row[column]) * scale);
    return scaled;
}

namespace {

// The first scale, from 4.0 down, at which the bitmap (and the form image on it, when given) can be made.
ComposedPage composeAtHighestScale(const PrintJobInput& in, const QImage* form, const ComposeLimits& limits)
{
    ComposedPage page;
    for (int tenths = kFirstScaleTenths; tenths >= kLastScaleTenths; tenths -= kScaleStepTenths) {
        const double scale = tenths / 10.0;
        QImage bitmap = whiteBitmap(pageBitmapSize(in, scale), limits);
        if (bitmap.isNull())
            continue;
        if (form) {
            const FormPlacement placement = placeFormImageForPrint(in, scale);
            if (!placeFormImage(bitmap, *form, placement, limits))
                continue;
            page.formImageRead = true;
            page.bottomAligned = placement.bottomAligned;
        }
        drawFigures(bitmap, in, scale);
        page.status = ComposeStatus::Ok;
        page.image = bitmap;
        page.scale = scale;
        return page;
    }
    return page;
}

} // namespace

ComposedPage composePage(const PrintJobInput& in, const ComposeLimits& limits)
{
    std::optional<QImage> form = readFormImage(in);
    ComposedPage page = composeAtHighestScale(in, form ? &*form : nullptr, limits);
    if (page.status != ComposeStatus::Ok && form) {
        // The overlay matters more than the form under it: print the page without the form image.
        form.reset();
        page = composeAtHighestScale(in, nullptr, limits);
        page.formImageLeftOut = page.status == ComposeStatus::Ok;
    }
    return page;
}

} // namespace tw::print
