// Helpers of the rendering tests: blank surfaces and pixel counting at chosen places.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <functional>

namespace tw::test {

inline QImage blankSurface(int width, int height, QColor colour = Qt::white)
{
    QImage surface(width, height, QImage::Format_RGB32);
    surface.fill(colour);
    return surface;
}

inline QRgb rgbAt(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0x00FFFFFFu;
}

inline bool isColour(const QImage& image, int x, int y, QColor colour)
{
    return rgbAt(image, x, y) == (colour.rgb() & 0x00FFFFFFu);
}

// Pixels inside the rectangle (clipped to the image) for which the test holds.
inline int countPixels(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& test)
{
    const QRect r = area.intersected(image.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (test(image.pixel(x, y) & 0x00FFFFFFu))
                ++n;
    return n;
}

inline int countColour(const QImage& image, const QRect& area, QColor colour)
{
    const QRgb want = colour.rgb() & 0x00FFFFFFu;
    return countPixels(image, area, [want](QRgb p) { return p == want; });
}

inline int countNot(const QImage& image, const QRect& area, QColor colour)
{
    const QRgb other = colour.rgb() & 0x00FFFFFFu;
    return countPixels(image, area, [other](QRgb p) { return p != other; });
}

// The smallest rectangle holding every pixel that is not the given colour; null when none.
inline QRect inkBounds(const QImage& image, const QRect& area, QColor ground = Qt::white)
{
    const QRect r = area.intersected(image.rect());
    const QRgb g = ground.rgb() & 0x00FFFFFFu;
    QRect bounds;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((image.pixel(x, y) & 0x00FFFFFFu) != g)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace tw::test
