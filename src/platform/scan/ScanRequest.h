// What one scan asks of the scanner: device, colour mode, resolution, area and tone settings.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tw::scan {

// The image a scan delivers: black and white (1-bit), grey (8-bit) or colour (24-bit).
enum class ScanColourMode { BlackWhite = 0, Grey = 1, Colour = 2 };

// A page whose pixels would need more than this is refused rather than half read.
inline constexpr qint64 kPageMemoryLimit = qint64(256) * 1024 * 1024;

struct ScanRequest {
    QString deviceName;  // the source's name as listed; empty: the first device listed
    ScanColourMode mode = ScanColourMode::Grey;
    int dpi = 300;

    // The area from the device's top-left corner, clamped to the device's range.
    double widthMm = 210.0;
    double heightMm = 297.0;

    // −1 … +1 of the way from the device's neutral value to its lowest or highest; unset leaves
    // the device's own value. Only devices that offer the option are changed.
    std::optional<double> brightness;
    std::optional<double> contrast;

    // Black-and-white cut, 0 … 255 on the grey scale: a pixel darker than this is black. Handed to
    // the device's lineart mode when it has one, else applied to a grey scan here.
    int threshold = 128;

    // Bits per sample asked for grey and colour; 0 leaves the device's choice. Whatever the
    // device sends (1, 8 or 16 bits) is read.
    int depth = 8;

    // True: look the name up among the listed devices first, so a source no longer attached is
    // reported as missing and nothing else is opened. False: open a stored "backend:device" name
    // directly, which skips the slow search of every backend (network discovery can take
    // seconds); the backend then opens that device or answers that it has none. An empty or
    // colon-less name (which a backend would take as "your first device") is still looked up.
    bool checkListed = true;

    qint64 memoryLimit = kPageMemoryLimit;
};

} // namespace tw::scan
