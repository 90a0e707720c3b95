/*
 * Computes the editing view's geometry from the window size, without touching a widget.
 * FormResize1 and FormResize2 choose between a wide layout with a vertical bar, a narrower one
 * with both bars, and no move at all. Both end in finish, which derives the backing rectangle and
 * masks from the chosen frame and the paper. The two top-left functions then turn scroll values
 * into positions.
 */
#include "app/PageLayout.h"

#include "platform/Rounding.h"

#include <cstdlib>

namespace tw::app {

namespace {

using platform::roundHalfEven;

// A change of 0 is not a step: a scroll bar always moves by at least one twip.
int change(int maximum, int divisor)
{
    // Dividing as double leaves the rounding to roundHalfEven: 1000 / 20 gives 50, while 10 / 50
    // gives 0 and is raised to 1.
    return std::max(1, roundHalfEven(double(maximum) / divisor));
}

ScrollBarLayout verticalBar(const LayoutInput& in, int height, int maximum)
{
    ScrollBarLayout v;
    v.visible = true;
    v.rect = QRect(in.innerWidth - kScrollBarThickness, kToolBarsHeight, kScrollBarThickness, height);
    v.maximum = maximum;
    v.largeChange = change(maximum, 20);
    v.smallChange = change(maximum, 50);
    return v;
}

ScrollBarLayout horizontalBar(const LayoutInput& in, int maximum, int smallDivisor)
{
    // The bar begins right of the copier panel: 478 pixels at 15 twips each is 7170.
    const int left = kCopierPanelWidthPixels * in.tppX;
    ScrollBarLayout h;
    h.visible = true;
    h.rect = QRect(left, in.innerHeight - kScrollBarThickness - kStatusBarHeight,
                   in.innerWidth - kScrollBarThickness - left, kScrollBarThickness);
    // The maximum is at least 40, and both changes derive from the raised value: 40 gives a large
    // change of 2 and, with divisor 40, a small change of 1.
    h.maximum = std::max(40, maximum);
    h.largeChange = change(h.maximum, 20);
    h.smallChange = change(h.maximum, smallDivisor);
    return h;
}

QRect cornerSquare(const LayoutInput& in)
{
    return QRect(in.innerWidth - kScrollBarThickness, in.innerHeight - kScrollBarThickness - kStatusBarHeight,
                 kScrollBarThickness, kScrollBarThickness);
}

void placeMasks(EditLayout& out, const LayoutInput& in)
{
    const QSize page = in.paper.pageTwips();
    const PaperGeometry& p = in.paper;
    // The mask starts at the paper's right edge and its width is measured from the long page side
    // in both orientations. abs keeps the size non-negative when the paper exceeds that extent.
    out.maskTate = QRect(p.paperWidth, 0, std::abs(2 * in.tppX + kPageLongTwips - p.paperWidth), page.height());
    out.maskYoko = QRect(0, p.paperHeight, page.width(), std::abs(2 * in.tppY + page.height() - p.paperHeight));
}

void finish(EditLayout& out, const LayoutInput& in)
{
    // The frame must be final by now, because the backing copies it.
    out.grayBottom = out.frame;
    placeMasks(out, in);
}

} // namespace

QPoint canvasTopLeft(int hValue, int vValue, int tppX, int tppY)
{
    // At 15 twips per pixel and zero scroll the canvas sits at (90, 330); scrolling moves it the
    // opposite way.
    return QPoint(6 * tppX - hValue, 6 * tppY + 240 - vValue);
}

QPoint frameLineTopLeft(int vValue, int tppX)
{
    return QPoint(3 * tppX, 3 * tppX + 240 - vValue);
}

EditLayout FormResize1(const LayoutInput& in)
{
    const int W = in.innerWidth, H = in.innerHeight, P = in.tppX, Q = in.tppY;
    EditLayout out;
    out.frame = QRect(kFrameLeft, 12 * Q + 420, 12 * P + kPageShortTwips, 12 * Q + kPageLongTwips);
    out.frameLineSize = QSize(7 * P + kPageShortTwips, 7 * Q + kPageLongTwips);
    // For H = 9000 and Q = 15 this is the long page side less 7365.
    const int vMax = kPageLongTwips - H + 1215 + 12 * Q + 240;

    // At P = 15 the wide layout needs W of at least 19332; the narrower one needs 7425, which also
    // keeps the horizontal bar's width from going negative.
    if (W >= kCopierPanelWidthPixels * P + 12162 && H >= 2000) {
        out.moved = true;
        // The 1215 is the tool bars plus the status bar, 840 + 375. With a horizontal bar, another
        // 255 is taken off, giving 1470.
        out.vscroll = verticalBar(in, H - 1215, vMax);
        out.zeroBothScrollValues = in.maximised;
    } else if (H >= 2000 && W - 255 - kCopierPanelWidthPixels * P >= 0) {
        out.moved = true;
        out.hscroll = horizontalBar(in, kPageShortTwips - W + 255 + kCopierPanelWidthPixels * P, 40);
        out.vscroll = verticalBar(in, H - 1470, vMax);
        out.cornerVisible = true;
        out.corner = cornerSquare(in);
    }
    finish(out, in);
    return out;
}

EditLayout FormResize2(const LayoutInput& in)
{
    const int W = in.innerWidth, H = in.innerHeight, P = in.tppX, Q = in.tppY;
    EditLayout out;
    out.frameLineSize = QSize(7 * P + kPageLongTwips, 7 * Q + kPageShortTwips);

    if (W >= kCopierPanelWidthPixels * P + 17095 && H >= 2000) {
        out.moved = true;
        out.frame = QRect(kFrameLeft, 12 * Q + 420, 12 * P + kPageLongTwips, 12 * Q + 12162);
        out.vscroll = verticalBar(in, H - 1215, kPageLongTwips - H + 1215 + 12 * Q + 240);
        out.zeroBothScrollValues = in.maximised;
    } else if (H >= 2000 && W - 255 - kCopierPanelWidthPixels * P >= 0) {
        out.moved = true;
        // Here the frame's height follows the window instead of the page: H = 9000 and Q = 15 give
        // 7965.
        out.frame = QRect(kFrameLeft, 12 * Q + 420, 12 * P + kPageLongTwips, 12 * Q + H - 1215);
        out.hscroll = horizontalBar(in, kPageLongTwips - W + 255 + kCopierPanelWidthPixels * P, 40);
        out.vscroll = verticalBar(in, H - 1470, kPageLongTwips - H + 675 + 375 + 800);
        out.cornerVisible = true;
        out.corner = cornerSquare(in);
        out.zeroHScrollValue = in.canvasX == 0;
    } else {
        out.frame = QRect(kFrameLeft, 12 * Q + 420, 12 * P + kPageLongTwips, 12 * Q + 12162);
    }
    finish(out, in);
    return out;
}

PrintableLines printableAreaLines(const PaperGeometry& p)
{
    const int ox = p.offsetX, oy = p.offsetY, pw = p.printableWidth, ph = p.printableHeight;
    return {QLine(ox, oy, ox, oy + ph), QLine(ox, oy, ox + pw, oy), QLine(ox + pw - 15, oy, ox + pw - 15, oy + ph),
            QLine(ox, oy + ph - 30, ox + pw, oy + ph - 30)};
}

} // namespace tw::app
