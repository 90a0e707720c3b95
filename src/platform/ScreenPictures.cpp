/*
 * Creates images and pixmaps with enough device pixels for the sharpest screen and tags them with
 * that ratio, so that painting code can go on using widget pixels.
 */
#include "platform/ScreenPictures.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace tw::platform {

QSize devicePixels(QSize widgetPixels, double pixelRatio)
{
    if (pixelRatio == 1.0 || widgetPixels.isEmpty())
        return widgetPixels;
    // In floating point 50 × 1.1 comes out slightly above 55, and ceil alone would make it 56; the
    // small subtraction absorbs that.
    const auto up = [pixelRatio](int v) { return std::max(1, int(std::ceil(v * pixelRatio - 1e-6))); };
    return {up(widgetPixels.width()), up(widgetPixels.height())};
}

double screenPixelRatio()
{
    return qGuiApp ? std::max(1.0, qGuiApp->devicePixelRatio()) : 1.0;
}

QImage screenImage(QSize size, QImage::Format format)
{
    const double ratio = screenPixelRatio();
    QImage image(devicePixels(size, ratio), format);
    image.setDevicePixelRatio(ratio);
    return image;
}

QPixmap screenPixmap(QSize size)
{
    const double ratio = screenPixelRatio();
    QPixmap pixmap(devicePixels(size, ratio));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace tw::platform
