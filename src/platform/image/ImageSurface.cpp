/*
 * Copies and paints image areas with QPainter, answering unusable arguments with a null image or
 * false before anything is drawn. capture paints into an image it creates itself, while the other
 * three functions paint with the caller's painter. The two that scale change that painter's state
 * only between save and restore, so the caller gets it back as it was.
 */
#include "platform/image/ImageSurface.h"

#include "platform/image/ImageFile.h"

namespace tw::image {

QImage capture(const QImage& surface, int x, int y, int width, int height, int bits)
{
    if (surface.isNull() || width <= 0 || height <= 0 || (bits != 8 && bits != 24)
        || exceedsDecodeLimit(width, height))
        return {};
    QImage area(width, height, QImage::Format_RGB32);
    if (area.isNull())
        return {};
    // A new QImage has undefined contents, and areas outside the surface are not painted: with x =
    // -10 and width 100, the ten leftmost columns keep this black.
    area.fill(Qt::black);
    area.setDotsPerMeterX(surface.dotsPerMeterX());
    area.setDotsPerMeterY(surface.dotsPerMeterY());
    {
        QPainter painter(&area);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), surface, QRect(x, y, width, height));
    }
    if (bits == 8)
        return area.convertToFormat(QImage::Format_Grayscale8);
    return area;
}

bool drawImage(QPainter& painter, int x, int y, int width, int height, const QImage& image,
               int srcX, int srcY)
{
    if (!painter.isActive() || image.isNull() || width <= 0 || height <= 0)
        return false;
    painter.drawImage(QPoint(x, y), image, QRect(srcX, srcY, width, height));
    return true;
}

bool stretchImage(QPainter& painter, const QRect& dest, const QImage& image, const QRect& source,
                  bool smooth)
{
    if (!painter.isActive() || image.isNull() || dest.isEmpty() || source.isEmpty()
        || !image.rect().intersects(source))
        return false;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.drawImage(QRectF(dest), image, QRectF(source));
    painter.restore();
    return true;
}

bool imageOut(QPainter& painter, const QImage& image, qint32 left, qint32 top, qint32 right,
              qint32 bottom, bool smooth)
{
    if (!painter.isActive() || image.isNull() || left == right || top == bottom)
        return false;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.translate(left, top);
    // Widening to double first keeps right - left from overflowing qint32. With left 100, right 0
    // and an image 50 wide the factor is -2, so the image's right edge lands on 100 + 50 * -2 = 0.
    painter.scale((double(right) - left) / image.width(), (double(bottom) - top) / image.height());
    painter.drawImage(QPointF(0, 0), image);
    painter.restore();
    return true;
}

} // namespace tw::image
