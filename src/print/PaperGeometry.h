// The current paper in twips: size, the printable area's offsets and size, orientation.
#pragma once

#include <QSize>

namespace tw::print {

constexpr int kPageLongTwips = 16840;  // 297 mm
constexpr int kPageShortTwips = 11907; // 210 mm
constexpr int kA4PaperCode = 9;

struct PaperGeometry {
    int paperWidth = kPageShortTwips;
    int paperHeight = kPageLongTwips;
    int offsetX = 240;          // physical offset of the printable area
    int offsetY = 240;
    int printableWidth = kPageShortTwips - 480;
    int printableHeight = kPageLongTwips - 480;
    int orientation = 1;        // 1 portrait, 2 landscape
    int paperSizeCode = kA4PaperCode;

    bool operator==(const PaperGeometry&) const = default;

    bool landscape() const { return orientation == 2; }
    // The canvas: A4 in the paper's orientation, whatever paper is chosen.
    QSize pageTwips() const
    {
        return landscape() ? QSize(kPageLongTwips, kPageShortTwips) : QSize(kPageShortTwips, kPageLongTwips);
    }

    // Until a printer tells otherwise: A4 portrait with a 240-twip unprintable margin all round.
    static PaperGeometry a4Default() { return {}; }
};

} // namespace tw::print
