#include "print/job/PageComposition.h"

#include "platform/Rounding.h"
#include "platform/ScreenUnits.h"
#include "platform/image/ImageFile.h"
#include "render/PictureDrawing.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace tw::print {

namespace {

using platform::roundHalfEven;

constexpr double kTwipsPerInch = 1440.0;

// A 1-bit picture whose two colours are white and black in the other order: the same picture
// with black first, as a PDF takes it straight as a 1-bit grey image.
QImage blackFirst(const QImage& image)
{
    if (image.depth() != 1 || image.colorCount() != 2)
        return image;
    const QRgb first = image.color(0) | 0xFF000000u;
    const QRgb second = image.color(1) | 0xFF000000u;
    QImage mono = image.convertToFormat(QImage::Format_Mono);
    if (first == qRgb(0, 0, 0) && second == qRgb(255, 255, 255))
        return mono;
    if (first == qRgb(255, 255, 255) && second == qRgb(0, 0, 0)) {
        mono.invertPixels();
        mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    }
    return mono;
}

// The form image stretched over its place, turned first by the painter (no turned copy is made).
void drawFormImage(QPainter& painter, const QImage& form, const FormPlacement& placement)
{
    const QRectF& t = placement.target;
    if (t.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true); // half-tone where pixels are set
    QRectF into = t;
    if (placement.quarterTurn == 90) {
        // Counter-clockwise: the picture's top edge runs up the place's left side.
        painter.translate(t.left(), t.bottom());
        painter.rotate(-90);
        into = QRectF(0, 0, t.height(), t.width());
    } else if (placement.quarterTurn == -90) {
        // Clockwise: its top edge runs down the right side.
        painter.translate(t.right(), t.top());
        painter.rotate(90);
        into = QRectF(0, 0, t.height(), t.width());
    }
    painter.drawImage(into, form);
    painter.restore();
}

void drawFigures(QPainter& painter, const PrintJobInput& in, render::PictureReductions* pictures)
{
    const overlay::FigureTable& figures = in.overlay.figures();
    const int rows = std::min<int>(figures.count(), figures.storedRows());
    if (rows <= 0)
        return;
    // Device pixels per twip, from where the painter puts a twip (a calibration may stretch one
    // axis by a few per mille; the mean of the two is taken).
    const double devicePerTwip = std::sqrt(std::abs(painter.combinedTransform().determinant()));
    if (!(devicePerTwip > 0))
        return;
    painter.save();
    painter.scale(1.0 / devicePerTwip, 1.0 / devicePerTwip); // one unit: one device pixel
    const render::TargetScale scale = printTargetScale(in, devicePerTwip * kTwipsPerInch);
    const render::FigureSources sources{&in.overlay.pictures(), &in.overlay.alphas(), nullptr, pictures};
    for (int i = 0; i < rows; ++i)
        render::RenderFigureRow(painter, render::DrawTarget::Print, scaledFigureRow(figures.row(i), kPrintRowScale),
                                scale, sources);
    painter.restore();
}

} // namespace

FormPlacement placeFormImageForPrint(const PrintJobInput& in)
{
    const double m = in.magnification / 100.0;
    const QSize page = in.geometry.pageTwips();
    FormPlacement out;
    out.target = QRectF(in.shiftXmm * platform::kTwipsPerMm, in.shiftYmm * platform::kTwipsPerMm, page.width() * m,
                        page.height() * m);
    if (!in.landscape() && in.formImageWide)
        out.quarterTurn = 90;
    else if (in.landscape() && !in.formImageWide)
        out.quarterTurn = -90;

    if (in.landscape() && !in.formImageWide && in.paperCode() != kA4PaperCode) {
        // The image's bottom sits on the paper's bottom edge, as on the screen.
        out.bottomAligned = true;
        out.target.moveTop(double(in.geometry.paperHeight) + in.shiftYmm * platform::kTwipsPerMm - kPageShortTwips * m);
    }
    return out;
}

PrintedForm readPrintedForm(const PrintJobInput& in, const ComposeLimits& limits)
{
    PrintedForm form;
    if (!in.printsFormImage())
        return form;
    // The loader tells the size the file declares, and decodes none too large for any job.
    image::LoadAttempt attempt = image::tryLoadImage(in.formImagePath);
    if (attempt.failure == image::LoadFailure::TooLarge
        || (attempt.loaded && attempt.declaredWidth * attempt.declaredHeight * 4 > limits.maxImageBytes)) {
        form.leftOut = true;
        return form;
    }
    if (attempt.loaded && !attempt.loaded->image.isNull())
        form.image = blackFirst(attempt.loaded->image);
    return form;
}

overlay::FigureRow scaledFigureRow(const overlay::FigureRow& row, double scale)
{
    overlay::FigureRow scaled = row;
    for (int column = 1; column <= 5; ++column)
        scaled[column] = roundHalfEven(double(row[column]) * scale);
    return scaled;
}

render::TargetScale printTargetScale(const PrintJobInput& in, double dpi)
{
    const int tppX = std::max(1, in.twipsPerPixelX);
    const int tppY = std::max(1, in.twipsPerPixelY);
    // Rows come kPrintRowScale times enlarged over screen pixels of tppX twips; a device pixel is
    // 1440 / dpi twips.
    return {tppX, tppY, dpi * tppX / (kTwipsPerInch * kPrintRowScale)};
}

void paintSheetBeneathTexts(QPainter& painter, const PrintJobInput& in, const PrintedForm& form,
                            render::PictureReductions* pictures)
{
    if (!form.image.isNull())
        drawFormImage(painter, form.image, placeFormImageForPrint(in));
    drawFigures(painter, in, pictures);
}

} // namespace tw::print
