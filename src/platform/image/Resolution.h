// Image resolution in dots per inch, and its conversions to the units files store it in.
#pragma once

namespace tw::image {

// Horizontal and vertical resolution in dots per inch; 0 on an axis means "none stored".
struct Dpi {
    int x = 0;
    int y = 0;

    constexpr Dpi() = default;
    // The same resolution on both axes, so a plain number reads as a resolution: saveBmp(p, img, 300).
    constexpr Dpi(int both) : x(both), y(both) {}
    constexpr Dpi(int dpiX, int dpiY) : x(dpiX), y(dpiY) {}

    // True when no axis carries a positive resolution.
    constexpr bool isNone() const { return x <= 0 && y <= 0; }
    // Both axes filled: a missing axis takes the other axis's value; {0, 0} when none.
    constexpr Dpi completed() const
    {
        if (isNone())
            return {0, 0};
        return {x > 0 ? x : y, y > 0 ? y : x};
    }

    friend constexpr bool operator==(const Dpi&, const Dpi&) = default;
};

// Dots per inch from pixels per metre (PNG pHYs, BMP headers, QImage), rounded to the nearest
// whole number; 0 for a value of 0 or less.
int dpiFromPixelsPerMetre(double pixelsPerMetre);

// Dots per inch from pixels per centimetre (JFIF density unit 2, EXIF unit 3), rounded.
int dpiFromPixelsPerCentimetre(double pixelsPerCentimetre);

// Pixels per metre for a resolution in dots per inch, rounded; 0 for 0 or less.
int pixelsPerMetreFromDpi(int dpi);

} // namespace tw::image
