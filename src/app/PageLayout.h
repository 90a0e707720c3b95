// Where the page frame, scroll bars and paper masks go for a window size (twips throughout).
#pragma once

#include "print/PaperGeometry.h"

#include <QLine>
#include <QRect>

namespace tw::app {

using print::kA4PaperCode;
using print::kPageLongTwips;
using print::kPageShortTwips;
using print::PaperGeometry;

struct ScrollBarLayout {
    bool visible = false;
    QRect rect;
    int maximum = 0;
    int largeChange = 1;
    int smallChange = 1;
};

struct LayoutInput {
    int innerWidth = 0;     // W: the window's inner width, twips
    int innerHeight = 0;    // H
    int tppX = 15;          // P
    int tppY = 15;          // Q
    bool maximised = false;
    int canvasX = 0;        // the canvas's current x inside the frame
    PaperGeometry paper;
};

struct EditLayout {
    bool moved = false;           // false: the window is below the thresholds and nothing moves
    QRect frame;                  // Picture1 in window coordinates
    QSize frameLineSize;          // shpFrame, placed by frameLineTopLeft()
    QRect grayBottom;             // shpGrayBottom behind the frame
    ScrollBarLayout hscroll;      // HScroll1
    ScrollBarLayout vscroll;      // VScroll1
    bool cornerVisible = false;   // picSumi
    QRect corner;
    bool zeroBothScrollValues = false; // maximised and the whole page width fits
    bool zeroHScrollValue = false;     // landscape, narrow, canvas at x = 0
    QRect maskTate;               // shpTate in canvas coordinates
    QRect maskYoko;               // shpYoko
};

constexpr int kScrollBarThickness = 255;
constexpr int kToolBarsHeight = 840;
constexpr int kStatusBarHeight = 375;
constexpr int kFrameLeft = 7000;
constexpr int kCopierPanelWidthPixels = 478; // the copier panel and its margin, in pixels

// Layout of the editing view for portrait paper.
EditLayout FormResize1(const LayoutInput& in);
// Layout of the editing view for landscape paper.
EditLayout FormResize2(const LayoutInput& in);
inline EditLayout FormResize(const LayoutInput& in)
{
    return in.paper.landscape() ? FormResize2(in) : FormResize1(in);
}

// The canvas inside the frame and the frame line, for the current scroll values.
QPoint canvasTopLeft(int hValue, int vValue, int tppX, int tppY);
QPoint frameLineTopLeft(int vValue, int tppX);

// The printable-area lines: left, top, right and bottom edge, each as a line in canvas twips.
struct PrintableLines {
    QLine left, top, right, bottom;
};
PrintableLines printableAreaLines(const PaperGeometry& paper);

} // namespace tw::app
