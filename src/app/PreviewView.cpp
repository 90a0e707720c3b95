/*
 * Keeps the size, position and scroll state of the print preview through four zoom steps. Step 1
 * fits the paper into the window; higher steps enlarge the box, decide which scroll bars it needs
 * and only then position it, since the bars take up room. Scroll values are the negated box
 * position, so box and bars must change together. Sizes reached on the way up are remembered for
 * the way down.
 */
#include "app/PreviewView.h"

#include "platform/Rounding.h"

#include <algorithm>

namespace tw::app {

namespace {

using platform::Int;
using platform::roundHalfEven;

constexpr int kPull = 165; // how far the box may stand off the window's top-left corner

} // namespace

ScrollBarLayout PreviewView::bar(QRect rect, int maximum, int editMax, int smallDivisor) const
{
    ScrollBarLayout b;
    b.visible = true;
    b.rect = rect;
    b.maximum = maximum;
    // The changes come from the editing view's range, not from this bar's own maximum.
    b.largeChange = std::max(1, roundHalfEven(editMax / 20.0));
    b.smallChange = std::max(1, roundHalfEven(double(editMax) / smallDivisor));
    return b;
}

void PreviewView::hideScrollBars()
{
    m_h.visible = false;
    m_v.visible = false;
}

void PreviewView::FitPreview(const PreviewEnvironment& env)
{
    const int W = env.innerWidth, H = env.innerHeight;
    const double PW = env.paperWidth, PH = env.paperHeight;
    // The box is a square with 19/20 of the shorter window side, but it is centred by the paper
    // drawn in it. A 12000 × 8000 window with 10000 × 20000 paper gives side 7600, a drawn size of
    // 3800 × 7600 and a top-left of (4100, 200).
    int side = W >= H ? roundHalfEven(H * 19.0 / 20) : roundHalfEven(W * 19.0 / 20);
    if (PH < PW) {
        const double s = side / PW;
        m_drawn = QSize(side, roundHalfEven(PH * s));
        m_box = QRect(roundHalfEven((W - side) / 2.0), roundHalfEven((H - s * PH) / 2), side, side);
    } else {
        const double s = side / PH;
        m_drawn = QSize(roundHalfEven(PW * s), side);
        m_box = QRect(roundHalfEven((W - s * PW) / 2), roundHalfEven((H - side) / 2.0), side, side);
    }
    m_step = 1;
}

void PreviewView::followPaperShape(const PreviewEnvironment& env)
{
    const double PW = env.paperWidth, PH = env.paperHeight;
    // The longer paper side keeps its box length and the other shrinks: a 7600 square becomes 3800
    // × 7600 for paper twice as tall as wide.
    if (PH < PW)
        m_box.setHeight(roundHalfEven(m_box.width() * PH / PW));
    else
        m_box.setWidth(roundHalfEven(m_box.height() * PW / PH));
}

// The smallest quarter-paper multiple from the new step up that is taller than the box.
void PreviewView::growForStep(const PreviewEnvironment& env)
{
    const int z = m_step;
    const int boxHeight = m_box.height();
    bool found = false;
    for (int k = 0; k <= 5; ++k) {
        const int h = Int(double(z + k) * env.paperHeight / 4);
        // The strict comparison makes sure the box grows. With paper height 16000 and box height
        // 9000, step 2 skips 8000 and takes 12000, so a step number is not a fixed scale.
        if (h > boxHeight) {
            m_box.setSize(QSize(Int(double(z + k) * env.paperWidth / 4), h));
            found = true;
            break;
        }
    }
    // Even (z + 5) / 4 of the paper is no taller than the box, so the height or width stays and
    // only the shape is corrected.
    if (!found)
        followPaperShape(env);
    // zoomOut returns to these sizes; step 1 needs none because FitPreview recomputes it.
    if (z >= 2 && z <= 4)
        m_remembered[z] = m_box.size();
    m_drawn = m_box.size();
}

void PreviewView::zoomIn(const PreviewEnvironment& env)
{
    if (m_step >= 4)
        return;
    m_zoomOutEnabled = true;
    ++m_step;
    growForStep(env);
    PlacePreview(env);
    m_zoomInEnabled = m_step < 4;
}

void PreviewView::zoomOut(const PreviewEnvironment& env)
{
    if (m_step <= 1)
        return;
    m_zoomInEnabled = true;
    hideScrollBars();
    --m_step;
    if (m_step == 1) {
        m_zoomOutEnabled = false;
        m_corner = false;
        FitPreview(env);
        return;
    }
    // Steps rise one at a time through growForStep, so this entry was filled on the way up.
    m_box.setSize(m_remembered[m_step]);
    m_drawn = m_box.size();
    PlacePreview(env);
}

bool PreviewView::magnifierAt(QPoint inBox) const
{
    // At the last step a click anywhere goes back to the fitted view, so the whole area counts.
    if (m_step >= 4)
        return true;
    return inBox.x() >= 0 && inBox.y() >= 0 && inBox.x() < m_drawn.width() && inBox.y() < m_drawn.height();
}

void PreviewView::click(QPoint inBox, const PreviewEnvironment& env)
{
    if (!magnifierAt(inBox))
        return;
    hideScrollBars();
    m_zoomOutEnabled = true;
    if (m_step == 4) {
        m_zoomInEnabled = true;
        m_zoomOutEnabled = false;
        m_corner = false;
        FitPreview(env);
        return;
    }
    // The fitted box is square while the paper fills only part of it. Without this, a click at the
    // middle of a 3800 wide sheet in a 7600 box would count as 0.25 instead of 0.5.
    if (m_step == 1)
        followPaperShape(env);
    const QPoint window = m_box.topLeft() + inBox;
    const double fx = double(inBox.x()) / m_box.width();
    const double fy = double(inBox.y()) / m_box.height();
    ++m_step;
    growForStep(env);
    PlacePreviewScrollBars(env);

    // The clicked paper point stays under the pointer: window x 6000 at fraction 0.5 with a new
    // width of 5000 puts the box at 3500.
    int x = Int(window.x() - m_box.width() * fx);
    int y = Int(window.y() - m_box.height() * fy);
    if (m_h.visible)
        x = std::clamp(x, -m_h.maximum, kPull);
    else
        x = std::clamp(x, std::min(0, env.innerWidth - m_box.width()), std::max(0, env.innerWidth - m_box.width()));
    if (m_v.visible)
        y = std::clamp(y, -m_v.maximum, kPull);
    else
        y = std::clamp(y, std::min(0, env.innerHeight - m_box.height()), std::max(0, env.innerHeight - m_box.height()));
    m_box.moveTopLeft(QPoint(x, y));
    m_hValue = -x;
    m_vValue = -y;
    m_zoomInEnabled = m_step < 4;
}

void PreviewView::PlacePreviewScrollBars(const PreviewEnvironment& env)
{
    const int W = env.innerWidth, H = env.innerHeight;
    const int bw = m_box.width(), bh = m_box.height();
    m_corner = false;
    hideScrollBars();
    // A vertical bar narrows the room, so the width limit drops by its 255: for W = 12000 it is
    // 11415 instead of 11670. The kPull in each maximum leaves the same gap at the far end of the
    // scroll.
    if (bh > H - 248) {
        if (bw > W - 330 - 255) {
            m_v = bar(QRect(W - 255, 0, 255, H - 255), bh - H + 255 + kPull, env.editVMax, 50);
            m_h = bar(QRect(0, H - 255, W - 255, 255), bw - W + 255 + kPull, env.editHMax, 40);
            m_corner = true;
        } else {
            m_v = bar(QRect(W - 255, 0, 255, H), bh - H + kPull, env.editVMax, 50);
        }
    } else if (bw > W - 330) {
        m_h = bar(QRect(0, H - 255, W, 255), bw - W + kPull, env.editHMax, 40);
    }
}

void PreviewView::PlacePreview(const PreviewEnvironment& env)
{
    const int W = env.innerWidth, H = env.innerHeight;
    const int bw = m_box.width(), bh = m_box.height();
    PlacePreviewScrollBars(env);
    // A scrolled axis keeps its position up to kPull; the other is centred in what the bar leaves:
    // W = 12000 and width 9000 beside a vertical bar give 1372.
    QPoint p = m_box.topLeft();
    if (m_v.visible && m_h.visible) {
        p = QPoint(std::min(p.x(), kPull), std::min(p.y(), kPull));
    } else if (m_v.visible) {
        p = QPoint(roundHalfEven((W - 255 - bw) / 2.0), std::min(p.y(), kPull));
    } else if (m_h.visible) {
        p = QPoint(std::min(p.x(), kPull), roundHalfEven((H - 255 - bh) / 2.0));
    } else {
        p = QPoint(roundHalfEven((W - bw) / 2.0), roundHalfEven((H - bh) / 2.0));
    }
    m_box.moveTopLeft(p);
    m_hValue = -p.x();
    m_vValue = -p.y();
}

void PreviewView::resize(const PreviewEnvironment& env)
{
    if (m_step == 1) {
        FitPreview(env);
        return;
    }
    // Above step 1 a new window size changes the placement, not the zoomed size.
    hideScrollBars();
    PlacePreview(env);
}

void PreviewView::setHValue(int value)
{
    m_hValue = value;
    m_box.moveLeft(-value);
}

void PreviewView::setVValue(int value)
{
    m_vValue = value;
    m_box.moveTop(-value);
}

void PreviewView::leave()
{
    // The box keeps its last size, so FitPreview has to run before the preview is shown again at
    // step 1.
    m_active = false;
    m_step = 1;
    hideScrollBars();
    m_corner = false;
    m_zoomInEnabled = true;
    m_zoomOutEnabled = false;
}

} // namespace tw::app
