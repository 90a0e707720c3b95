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

// The largest resolution a file is taken to carry: far beyond any scanner or printer (a dot of
// 25 nm), and small enough that it fits in every unit files store it in (pixels per metre).
inline constexpr int kMaxDpi = 1'000'000;

// A resolution read from a file as whole dots per inch: rounded to the nearest, larger values
// cut to kMaxDpi, 0 for 0 or less (and for what is not a number).
int dpiInRange(double dpi);

// Dots per inch from pixels per metre (PNG pHYs, BMP headers, QImage), as dpiInRange.
int dpiFromPixelsPerMetre(double pixelsPerMetre);

// Dots per inch from pixels per centimetre (JFIF density unit 2, EXIF unit 3), as dpiInRange.
int dpiFromPixelsPerCentimetre(double pixelsPerCentimetre);

// Pixels per metre for a resolution in dots per inch (cut to kMaxDpi), rounded; 0 for 0 or less.
int pixelsPerMetreFromDpi(int dpi);

} // namespace tw::image
