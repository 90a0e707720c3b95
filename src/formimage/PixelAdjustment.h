// Brightness and contrast on 32-bit pixel arrays, and the copies between images and those arrays.
#pragma once

#include <QImage>
#include <QtGlobal>

#include <vector>

namespace tw::formimage {

// Pixels of 32 bits, row by row from the top: 0xQQRRGGBB as a value, so blue, green, red and the
// fourth byte Q in memory.
struct PixelArray {
    int width = 0;
    int height = 0;
    std::vector<quint32> pixels; // width × height values
    bool alpha = false;          // the fourth byte is the pixel's (straight) alpha, else 0xff filler

    quint32& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    quint32 at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    quint32* row(int y) { return pixels.data() + size_t(y) * size_t(width); }
    const quint32* row(int y) const { return pixels.data() + size_t(y) * size_t(width); }
};

// The image's pixels as a 32-bit array: images with alpha keep it (unpremultiplied) in the
// fourth byte, others get 0xff there. An empty array for a null image.
PixelArray ReadPixels(const QImage& image);

// The array as an image: ARGB32 when it carries alpha, else RGB32. Null for an empty array or one
// whose pixel count does not match its size. The resolution is not part of the array.
QImage WritePixels(const PixelArray& pixels);

// Changes the red, green and blue bytes of every pixel in the area (left, top, width, height) by
// contrast and brightness, each cut to -100..100; the fourth byte is left alone. A width or height
// of 0 reaches to the array's end; a negative one changes nothing; the area is cut to the array.
// With x = contrast / 100 and P = 170, a byte v becomes e, rounded to the nearest whole number
// with halves to even:
// - contrast <= 0: e = |x| × (P − v) + v, v moved towards 170 by the fraction |x|;
// - contrast > 0: l = x × 170 and m = 255 − x × 85, both rounded, f = 256 / (m − l + 1) and
//   e = f × (v − 170) + 170;
// then e is cut to 0..255, brightness added and the sum cut to 0..255 again.
void AdjustPixels(PixelArray& pixels, int contrast, int brightness, int left = 0, int top = 0, int width = 0,
                  int height = 0);

} // namespace tw::formimage
