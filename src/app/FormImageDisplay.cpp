/*
 * Works out where the form image lies on the canvas and paints it there on white. The placement is
 * in screen pixels and the painter's scale turns it into device pixels, so the pixel ratio must
 * not enter the placement as well.
 */
#include "app/FormImageDisplay.h"

#include "platform/Rounding.h"
#include "platform/image/ImageSurface.h"
#include "platform/image/ImageTransform.h"

#include <QPainter>

namespace tw::app {

namespace {

// 1440 twips to the inch over 25.4 mm, rounded to one decimal.
constexpr double kTwipsPerMm = 56.7;

} // namespace

FormPlacement placeFormImage(QSize imageSize, const FormPlacementInput& in)
{
    using platform::roundHalfEven;
    const double m = in.magnification / 100.0;
    const QSize page = in.paper.pageTwips();
    FormPlacement out;
    // Magnification scales the size but not the shift: 10 mm at 15 twips per pixel is 567 / 15 =
    // 37.8, so 38 pixels at 50 or 200 per cent alike.
    out.target = QRect(roundHalfEven(in.shiftXmm * kTwipsPerMm / in.tppX), roundHalfEven(in.shiftYmm * kTwipsPerMm / in.tppY),
                       roundHalfEven(double(page.width()) / in.tppX * m),
                       roundHalfEven(double(page.height()) / in.tppY * m));
    // A square image counts as upright, so it is turned on landscape paper.
    const bool landscapeImage = imageSize.height() < imageSize.width();
    if (landscapeImage) {
        if (!in.paper.landscape())
            out.quarterTurn = 90;
    } else if (in.paper.landscape()) {
        out.quarterTurn = 270;
        if (in.paper.paperSizeCode != kA4PaperCode) {
            // On other landscape paper the image is placed up from the printer page's bottom.
            out.target.moveTop(roundHalfEven(double(in.paper.paperHeight) / in.tppY - double(kPageShortTwips) / in.tppY * m
                                             + in.shiftYmm * kTwipsPerMm / in.tppY));
        }
    }
    return out;
}

QImage composeFormBackground(const QImage& formImage, const FormPlacementInput& in, QSize canvasPixels)
{
    QImage background(canvasPixels, QImage::Format_RGB32);
    background.fill(Qt::white);
    if (formImage.isNull())
        return background;
    const FormPlacement placement = placeFormImage(formImage.size(), in);
    // Turned before stretching, because the target already has the paper's orientation.
    const QImage source = placement.quarterTurn ? image::quarterTurn(formImage, placement.quarterTurn) : formImage;
    QPainter painter(&background);
    painter.scale(in.pixelRatio, in.pixelRatio); // the form image itself fills the device's pixels
    image::stretchImage(painter, placement.target, source, source.rect(), true);
    return background;
}

} // namespace tw::app
