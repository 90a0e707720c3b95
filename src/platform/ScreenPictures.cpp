#include "platform/ScreenPictures.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace tw::platform {

namespace {

QSize devicePixelsOf(QSize size, double ratio)
{
    const auto up = [ratio](int v) { return std::max(1, int(std::ceil(v * ratio - 1e-6))); };
    return {up(size.width()), up(size.height())};
}

} // namespace

double screenPixelRatio()
{
    return qGuiApp ? std::max(1.0, qGuiApp->devicePixelRatio()) : 1.0;
}

QImage screenImage(QSize size, QImage::Format format)
{
    const double ratio = screenPixelRatio();
    QImage image(devicePixelsOf(size, ratio), format);
    image.setDevicePixelRatio(ratio);
    return image;
}

QPixmap screenPixmap(QSize size)
{
    const double ratio = screenPixelRatio();
    QPixmap pixmap(devicePixelsOf(size, ratio));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace tw::platform
