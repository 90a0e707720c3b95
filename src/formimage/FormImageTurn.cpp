/*
 * Turns an image in two passes: it is first flattened to RGB32 over white, then painted through a
 * rotated painter onto a white canvas of equal size. Whole turns stop after the first pass, so
 * their pixels are not resampled.
 */
#include "formimage/FormImageTurn.h"

#include <QPainter>

namespace tw::formimage {

namespace {

constexpr int kFullTurnHundredths = 36000;

// The source as RGB32, any alpha laid over white.
QImage opaqueOverWhite(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage opaque(image.size(), QImage::Format_RGB32);
    if (opaque.isNull())
        return {};
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    return opaque;
}

} // namespace

QImage turnWithinSize(const QImage& image, int skewAngle)
{
    if (image.isNull())
        return {};
    QImage source = opaqueOverWhite(image);
    if (source.isNull())
        return {};
    // The flattened copy may be a newly made image, which does not inherit the resolution.
    source.setDotsPerMeterX(image.dotsPerMeterX());
    source.setDotsPerMeterY(image.dotsPerMeterY());
    // The remainder keeps the sign: 36025 gives 25 and -36000 gives 0.
    const int angle = skewAngle % kFullTurnHundredths;
    if (angle == 0)
        return source;

    QImage turned(source.size(), QImage::Format_RGB32);
    if (turned.isNull())
        return {};
    turned.setDotsPerMeterX(source.dotsPerMeterX());
    turned.setDotsPerMeterY(source.dotsPerMeterY());
    turned.fill(Qt::white);
    QPainter painter(&turned);
    painter.setRenderHint(QPainter::SmoothPixmapTransform); // bilinear sampling
    const QPointF centre(source.width() / 2.0, source.height() / 2.0);
    // Points pass through these calls in reverse: the centre goes to the origin, the turn is made,
    // and the centre goes back.
    painter.translate(centre);
    // Qt's y axis points down, so a negative angle turns counter-clockwise on screen.
    painter.rotate(-angle / 100.0);
    painter.translate(-centre);
    painter.drawImage(0, 0, source);
    painter.end();
    return turned;
}

} // namespace tw::formimage
